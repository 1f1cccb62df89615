// Formsets that come, change and go while setup runs, and questions that a driver asks to have refreshed.
#pragma once

#include "engine/forms/model.h"

namespace engine {

/// Whether `ProcessPackageNotifications` has anything to do.
bool PackageNotificationsPending();

/// Applies what was queued to the model and the caches, and tells the front end. For the user interface to call
/// between two turns of its loop; does nothing inside a driver call.
void ProcessPackageNotifications();

/// Gives up the places of removed pages for good.
[[nodiscard]] EFI_STATUS ApplyPendingModelChanges();

/// The formsets that the list of dynamic pages leads to.
size_t DynamicPageCount();

/// Writes that number to "DynamicPageCount" and into the cache.
void PublishDynamicPageCount();

}  // namespace engine
