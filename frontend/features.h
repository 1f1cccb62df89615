// The moments at which the pages of setup have work of their own to do. features.cpp lists who takes part.
#pragma once

#include "platform/uefi/base.h"

namespace frontend {

struct Feature {
  using Step = void (*)();
  using Store = EFI_STATUS (*)();
  using Check = bool (*)();

  /// The forms are parsed and the cache is built; no page is shown yet.
  Step start = nullptr;
  /// The run ends: drop every item and whatever points into the forms. Also comes without a `start`.
  Step stop = nullptr;

  /// The changes are about to be listed or saved: put into the cache what the page has held back.
  Step beforeSave = nullptr;
  /// The save succeeded: store the page's own variables. What fails keeps them for the next save.
  Store afterSave = nullptr;
  /// The cache was reloaded from storage or from the user's defaults: forget what the page has held back.
  Step afterReload = nullptr;
  /// The same for the optimized defaults.
  Step afterDefaults = nullptr;
  /// The cache was read again from storage: take back as well what the page has changed and not yet stored.
  Step afterDiscard = nullptr;
  /// Whether the page holds a change of its own that `afterSave` would store.
  Check holdsUnsavedChange = nullptr;
};

/// `NotifyFeatures(&Feature::beforeSave)`.
void NotifyFeatures(Feature::Step Feature::*moment);
/// Every page stores its own variables after a save; the first failure is the result.
[[nodiscard]] EFI_STATUS StoreFeatureVariables();
/// Whether a page holds a change that the next save would store.
bool AnyFeatureHoldsUnsavedChange();

}  // namespace frontend
