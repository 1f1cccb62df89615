#include "engine/forms/refresh_events.h"

#include "engine/core/front_end.h"
#include "engine/forms/control_values.h"
#include "platform/algorithm.h"
#include "platform/event.h"

namespace engine {
namespace {

struct RefreshEvent {
  const CONTROL_RECORD* control = nullptr;
  Event event;
  bool signalled = false;
};

std::vector<std::unique_ptr<RefreshEvent>> gRefreshEvents;

void RegisterRefreshEvent(const CONTROL_RECORD& control) {
  const Opcode opcode = control.question.Find(EFI_IFR_REFRESH_ID_OP);
  if (!opcode) return;
  auto refresh = std::make_unique<RefreshEvent>();
  refresh->control = &control;
  refresh->event = Event::OnGroup(EFI_GUID(opcode.As<EFI_IFR_REFRESH_ID>().RefreshEventGroupId),
                                  [&signalled = refresh->signalled] { signalled = true; });
  if (refresh->event) gRefreshEvents.push_back(std::move(refresh));
}

/// The user changed nothing, so the driver is only asked for the value.
void OnRefreshEvent(const CONTROL_RECORD& control) {
  // A value that cannot be read again keeps the one shown.
  (void)RefreshControlValue(control);
  if (gFrontEnd) gFrontEnd->OnControlRefreshed(control);
}

}  // namespace

void RegisterRefreshEvents(EFI_HII_HANDLE handle) {
  for (const PAGE_RECORD& page : Model().pages) {
    if (page.handle != handle) continue;
    for (const CONTROL_RECORD* control : page.controls) {
      if (control->flags.refreshEvent) RegisterRefreshEvent(*control);
    }
  }
}

void CloseRefreshEvents(EFI_HII_HANDLE handle) {
  std::erase_if(gRefreshEvents,
                [handle](const auto& refresh) { return !handle || refresh->control->handle == handle; });
}

bool RefreshesPending() {
  return FindIf(gRefreshEvents, [](const auto& refresh) { return refresh->signalled; }) != nullptr;
}

void RunPendingRefreshes() {
  // By index, as the list may change under a callback.
  for (size_t i = 0; i < gRefreshEvents.size(); ++i) {
    if (std::exchange(gRefreshEvents[i]->signalled, false)) OnRefreshEvent(*gRefreshEvents[i]->control);
  }
}

}  // namespace engine
