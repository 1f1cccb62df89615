/*
 * Calls the optional steps of the features in kFeatures, in the table's order, and skips those
 * that a feature leaves null.
 */
#include "frontend/features.h"

#include <algorithm>

#include "frontend/pages/advanced/advanced_mode.h"
#include "frontend/pages/change_log.h"
#include "frontend/pages/dashboard/dashboard.h"
#include "frontend/pages/favourites/favourite_list.h"
#include "frontend/pages/front_page.h"

namespace frontend {
namespace {

constexpr const Feature* kFeatures[] = {
    &kChangeLog, &kFavourites, &kDashboard, &kAdvancedMode, &kFrontPage,
};

}  // namespace

void NotifyFeatures(Feature::Step Feature::*moment) {
  for (const Feature* feature : kFeatures) {
    if (const Feature::Step step = feature->*moment) step();
  }
}

// A failure does not end the loop: if the second store fails, the third still runs, and the
// second's status is returned even if a later one fails differently.
EFI_STATUS StoreFeatureVariables() {
  EFI_STATUS result = EFI_SUCCESS;
  for (const Feature* feature : kFeatures) {
    const EFI_STATUS status = feature->afterSave ? feature->afterSave() : EFI_SUCCESS;
    if (!EFI_ERROR(result)) result = status;
  }
  return result;
}

bool AnyFeatureHoldsUnsavedChange() {
  return std::any_of(std::begin(kFeatures), std::end(kFeatures), [](const Feature* feature) {
    return feature->holdsUnsavedChange && feature->holdsUnsavedChange();
  });
}

}  // namespace frontend
