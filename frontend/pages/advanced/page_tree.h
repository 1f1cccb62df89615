// How the pages of the forms hang together.
#pragma once

#include "engine/forms/model.h"

namespace frontend {

/// Null when the page has no live form.
const engine::PAGE_RECORD* LivePage(engine::PageIndex index);

/// The page and those above it, the top one last. Ends early where a driver's links go round in a circle.
std::vector<const engine::PAGE_RECORD*> Ancestry(const engine::PAGE_RECORD& page);

/// Null for a page at the top.
const engine::PAGE_RECORD* ParentOf(const engine::PAGE_RECORD& page);

}  // namespace frontend
