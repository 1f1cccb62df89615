// Logs when the password prompts start and end, and when POST waits for hot keys.
#include "platform/contracts/drive_security.h"
#include "platform/contracts/milestones.h"
#include "platform/debug.h"
#include "platform/entry.h"
#include "platform/event.h"

namespace {

constexpr struct {
  EFI_GUID guid;
  const char* words;
} kMoments[] = {
    {milestone::kBeforeKeyWait, "waiting for keys"},
    {milestone::kPasswordPromptStarted, "password asked"},
    {milestone::kPasswordRefused, "password refused"},
    {milestone::kUserAdmitted, "user admitted"},
    {milestone::kAdministratorAdmitted, "administrator admitted"},
    {kDrivePromptStarted, "drive password asked"},
    {kDrivePromptEnded, "drive prompt ended"},
};

}  // namespace

EFI_STATUS ImageMain() {
  // Static, so that the events outlast ImageMain, which returns while the driver stays loaded.
  static std::vector<Event> events;
  for (const auto& moment : kMoments) {
    // The callback holds a reference, but to an element of kMoments and not to a local copy, so it
    // is still valid when the protocol appears long after this loop.
    events.push_back(Event::OnProtocol(
        moment.guid, [&moment] { DebugPrint("watcher: %a\n", moment.words); }, TPL_NOTIFY));
  }
  return EFI_SUCCESS;
}
