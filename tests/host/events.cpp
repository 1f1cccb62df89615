#include <map>

#include "platform/event.h"
#include "tests/host/internal.h"

namespace host {
namespace {

struct EventRecord {
  uint32_t type;
  EFI_TPL tpl;
  EFI_EVENT_NOTIFY notify;
  void* context;
  std::optional<EFI_GUID> group;
  bool signalled = false;
  std::optional<uint64_t> due;
  uint64_t period = 0;
};

/// An event is a serial number, so a closed one can never be taken for a new one.
auto& gEvents = *new std::map<EFI_EVENT, EventRecord>;
auto& gPending = *new std::vector<EFI_EVENT>;
EFI_TPL gTpl = TPL_APPLICATION;

EventRecord* Find(EFI_EVENT event) {
  const auto found = gEvents.find(event);
  return found == gEvents.end() ? nullptr : &found->second;
}

void Dispatch() {
  while (!gPending.empty()) {
    const auto next =
        std::max_element(gPending.begin(), gPending.end(), [](auto a, auto b) { return Find(a)->tpl < Find(b)->tpl; });
    EFI_EVENT event = *next;
    const EventRecord record = *Find(event);
    if (record.tpl <= gTpl) return;
    gPending.erase(next);
    const ScopedValue raised(gTpl, record.tpl);
    record.notify(event, record.context);
  }
}

void Mark(EFI_EVENT event, EventRecord& record) {
  if (record.type & EVT_NOTIFY_SIGNAL) return AppendOnce(gPending, event);
  record.signalled = true;
}

EFI_TPL RaiseTpl(EFI_TPL tpl) {
  if (tpl < gTpl) Panic("RaiseTPL to a lower level");
  return std::exchange(gTpl, tpl);
}

void RestoreTpl(EFI_TPL tpl) {
  if (tpl > gTpl) Panic("RestoreTPL to a higher level");
  gTpl = tpl;
  Dispatch();
}

EFI_STATUS CreateEventEx(uint32_t type, EFI_TPL tpl, EFI_EVENT_NOTIFY notify, const void* context,
                         const EFI_GUID* group, EFI_EVENT* event) {
  static uintptr_t serial = 0;
  if ((type & (EVT_NOTIFY_SIGNAL | EVT_NOTIFY_WAIT)) && (!notify || tpl <= TPL_APPLICATION))
    return EFI_INVALID_PARAMETER;
  if (gFaults.allocation && gFaults.allocation(sizeof(EventRecord))) return EFI_OUT_OF_RESOURCES;
  *event = reinterpret_cast<EFI_EVENT>(++serial);
  gEvents[*event] = {type, tpl, notify, const_cast<void*>(context), group ? std::optional(*group) : std::nullopt};
  ++gRecords.openEvents;
  return EFI_SUCCESS;
}

EFI_STATUS CreateEvent(uint32_t type, EFI_TPL tpl, EFI_EVENT_NOTIFY notify, void* context, EFI_EVENT* event) {
  return CreateEventEx(type, tpl, notify, context, nullptr, event);
}

EFI_STATUS CloseEvent(EFI_EVENT event) {
  if (gEvents.erase(event) == 0) Panic("CloseEvent of something that is no open event");
  std::erase(gPending, event);
  ForgetProtocolNotifies(event);
  --gRecords.openEvents;
  return EFI_SUCCESS;
}

EFI_STATUS SignalEvent(EFI_EVENT event) {
  const EventRecord* signalled = Find(event);
  if (!signalled) return EFI_INVALID_PARAMETER;
  for (auto& [other, record] : gEvents) {
    if (other == event || (signalled->group && record.group == signalled->group)) Mark(other, record);
  }
  Dispatch();
  return EFI_SUCCESS;
}

EFI_STATUS SetTimer(EFI_EVENT event, EFI_TIMER_DELAY kind, uint64_t ticks) {
  EventRecord* timer = Find(event);
  if (!timer || !(timer->type & EVT_TIMER)) return EFI_INVALID_PARAMETER;
  timer->period = kind != TimerPeriodic ? 0 : ticks != 0 ? ticks : Milliseconds(10);
  timer->due = kind == TimerCancel ? std::nullopt : std::optional(gNow + std::max(ticks, timer->period));
  return EFI_SUCCESS;
}

EFI_STATUS Poll(EFI_EVENT event) {
  EventRecord* record = Find(event);
  if (!record || (record->type & EVT_NOTIFY_SIGNAL)) return EFI_INVALID_PARAMETER;
  if (!record->signalled && (record->type & EVT_NOTIFY_WAIT)) {
    AppendOnce(gPending, event);
    Dispatch();
    record = Find(event);
  }
  return record && std::exchange(record->signalled, false) ? EFI_SUCCESS : EFI_NOT_READY;
}

EFI_STATUS CheckEvent(EFI_EVENT event) {
  Spend(kPollTicks);
  return Poll(event);
}

EFI_STATUS WaitForEvent(size_t count, EFI_EVENT* events, size_t* index) {
  if (gTpl != TPL_APPLICATION) return EFI_UNSUPPORTED;
  for (;; Spend(Milliseconds(1))) {
    for (*index = 0; *index < count; ++*index) {
      if (const EFI_STATUS status = Poll(events[*index]); status != EFI_NOT_READY) return status;
    }
  }
}

EFI_STATUS Stall(size_t microseconds) {
  Spend(microseconds * 10);
  return EFI_SUCCESS;
}

}  // namespace

void AdvanceTo(uint64_t time) {
  for (;;) {
    std::pair<const EFI_EVENT, EventRecord>* next = nullptr;
    for (auto& entry : gEvents) {
      if (entry.second.due && *entry.second.due <= time && (!next || entry.second.due < next->second.due))
        next = &entry;
    }
    if (!next) break;
    EventRecord& timer = next->second;
    gNow = std::max(gNow, *timer.due);
    timer.due = timer.period != 0 ? std::optional(gNow + timer.period) : std::nullopt;
    SignalEvent(next->first);
  }
  gNow = std::max(gNow, time);
}

void InstallEventServices(EFI_BOOT_SERVICES& services) {
  services.RaiseTPL = Exported<RaiseTpl>;
  services.RestoreTPL = Exported<RestoreTpl>;
  services.CreateEvent = Exported<CreateEvent>;
  services.CreateEventEx = Exported<CreateEventEx>;
  services.CloseEvent = Exported<CloseEvent>;
  services.SignalEvent = Exported<SignalEvent>;
  services.SetTimer = Exported<SetTimer>;
  services.CheckEvent = Exported<CheckEvent>;
  services.WaitForEvent = Exported<WaitForEvent>;
  services.Stall = Exported<Stall>;
}

}  // namespace host
