// The settings of the board's forms as a tree, from which favourites are picked.
#pragma once

#include "engine/forms/model.h"

namespace frontend {

struct TreeMapRow {
  engine::CONTROL_RECORD* control;
  /// For a link: the rows of the page that it leads to.
  std::vector<TreeMapRow> children;
};

/// The tabs that have a tree.
std::vector<const engine::PAGE_RECORD*> TreeMapTabs();

std::vector<TreeMapRow> BuildTreeMap(const engine::PAGE_RECORD& page);

}  // namespace frontend
