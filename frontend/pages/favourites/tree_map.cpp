#include "frontend/pages/favourites/tree_map.h"

#include "frontend/pages/advanced/advanced_mode.h"
#include "frontend/questions/special_lists.h"
#include "platform/algorithm.h"

namespace frontend {
namespace {

using engine::ControlType;
using engine::PAGE_RECORD;

/// A link to one of these can be a favourite, but what lies on it cannot.
constexpr BoardFormId kClosedForms[] = {
    {},
    BoardForm::Counters,
    BoardForm::DriveSecurity,
    BoardForm::LegacyOrder,
    BoardForm::DeleteOption,
    BoardForm::HealthControllers,
    PlatformForm::UnlistedA,
    PlatformForm::UnlistedB,
    PlatformForm::UnlistedC,
    PlatformForm::UnlistedD,
    PlatformForm::Closed,
};
constexpr size_t kDeepestPath = 8;

/// A favourite is stored with its form id alone, so it has to come from the board's own formset.
bool IsBoardPage(const PAGE_RECORD* page) { return page && page == FindPageRecordById(BoardFormId{page->formId}); }

bool HasRow(const engine::CONTROL_RECORD& control) {
  return control.prompt != 0 && !IsSpecialList(control) && !control.IsFormCheck() &&
         !control.Is(ControlType::Blank, ControlType::Label, ControlType::Text, ControlType::Subtitle,
                     ControlType::Rule);
}

/// `path` holds the pages that lead here.
std::vector<TreeMapRow> AddTreeMapRows(const PAGE_RECORD& page, std::vector<const PAGE_RECORD*> path) {
  path.push_back(&page);
  std::vector<TreeMapRow> rows;
  for (engine::CONTROL_RECORD* control : page.controls) {
    if (!HasRow(*control)) continue;
    const PAGE_RECORD* target = control->Is(ControlType::Ref) ? engine::GetPageRecord(control->targetPage) : nullptr;
    const bool opens = IsBoardPage(target) && !Contains(kClosedForms, BoardFormId{target->formId}) &&
                       !Contains(path, target) && path.size() < kDeepestPath;
    rows.push_back({control, opens ? AddTreeMapRows(*target, path) : std::vector<TreeMapRow>()});
  }
  return rows;
}

}  // namespace

std::vector<const PAGE_RECORD*> TreeMapTabs() {
  std::vector<const PAGE_RECORD*> tabs = TopLevelPages();
  std::erase_if(tabs, [](const PAGE_RECORD* page) {
    return !IsBoardPage(page) || BoardFormId{page->formId} == BoardForm::Favourites;
  });
  return tabs;
}

std::vector<TreeMapRow> BuildTreeMap(const PAGE_RECORD& page) { return AddTreeMapRows(page, {}); }

}  // namespace frontend
