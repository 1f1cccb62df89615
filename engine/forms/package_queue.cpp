#include "engine/forms/package_queue.h"

#include "engine/core/strings.h"
#include "platform/algorithm.h"
#include "platform/event.h"
#include "platform/protocol.h"

namespace engine {
namespace {

struct Change {
  EFI_HII_HANDLE handle;
  bool isNewList;  ///< The handle may have been another list's before.
};

std::vector<EFI_HANDLE> gRegistrations;
std::vector<Change> gChanges;

Change& NoteChange(EFI_HII_HANDLE handle) {
  const TplGuard guard(TPL_NOTIFY);
  Change* change = FindBy(gChanges, &Change::handle, handle);
  return change ? *change : gChanges.emplace_back(Change{handle, false});
}

[[nodiscard]] EFI_STATUS EFIAPI OnPackageNotify(uint8_t, const EFI_GUID*, const EFI_HII_PACKAGE_HEADER*,
                                                EFI_HII_HANDLE handle, size_t notifyType) {
  const TplGuard guard(TPL_NOTIFY);
  Change& change = NoteChange(handle);
  if (notifyType == EFI_HII_DATABASE_NOTIFY_NEW_PACK) change.isNewList = true;
  return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS WatchFormsPackages() {
  auto* database = Locate<EFI_HII_DATABASE_PROTOCOL>();
  if (!database) return EFI_NOT_FOUND;
  for (const size_t type :
       {EFI_HII_DATABASE_NOTIFY_NEW_PACK, EFI_HII_DATABASE_NOTIFY_REMOVE_PACK, EFI_HII_DATABASE_NOTIFY_ADD_PACK}) {
    EFI_HANDLE registration = nullptr;
    RETURN_IF_ERROR(database->RegisterPackageNotify(database, EFI_HII_PACKAGE_FORMS, nullptr, OnPackageNotify, type,
                                                    &registration));
    gRegistrations.push_back(registration);
  }
  return EFI_SUCCESS;
}

void StopWatchingFormsPackages() {
  if (auto* database = Locate<EFI_HII_DATABASE_PROTOCOL>()) {
    for (const EFI_HANDLE registration : gRegistrations) database->UnregisterPackageNotify(database, registration);
  }
  gRegistrations.clear();
  DropPackageNotifications();
}

void DropPackageNotifications() {
  while (TakeChangedPackage()) {
  }
}

void QueuePackageChange(EFI_HII_HANDLE handle) { NoteChange(handle); }

bool AnyPackageChanged() { return !gChanges.empty(); }

std::optional<EFI_HII_HANDLE> TakeChangedPackage() {
  const TplGuard guard(TPL_NOTIFY);
  if (gChanges.empty()) return std::nullopt;
  const Change change = gChanges.front();
  gChanges.erase(gChanges.begin());
  if (change.isNewList) ForgetScratchStrings(change.handle);
  return change.handle;
}

}  // namespace engine
