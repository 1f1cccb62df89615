#include "platform/event.h"

void Event::Closer::operator()(State* state) const {
  if (state->event) gBS->CloseEvent(state->event);
  state->event = nullptr;
  if (!state->notifying) delete state;
}

void EFIAPI Event::Dispatch(EFI_EVENT, void* context) {
  auto* state = static_cast<State*>(context);
  if (state->notifying) return;  // The function lowered the priority and is still running.
  state->notifying = true;
  state->notify();
  state->notifying = false;
  if (!state->event) delete state;
}

Event Event::Create(uint32_t type, EFI_TPL tpl, Notify notify, const EFI_GUID* group) {
  Event made;
  made.state_.reset(new State{.notify = std::move(notify)});
  State& state = *made.state_;
  if (EFI_ERROR(gBS->CreateEventEx(type, tpl, state.notify ? Dispatch : nullptr, &state, group, &state.event)))
    return {};
  return made;
}

Event Event::Armed(Event timer, EFI_TIMER_DELAY kind, uint64_t ticks) {
  if (EFI_ERROR(timer.SetTimer(kind, ticks))) timer.Close();
  return timer;
}

Event Event::Timer(Notify notify, EFI_TPL tpl) {
  const uint32_t type = notify ? EVT_TIMER | EVT_NOTIFY_SIGNAL : EVT_TIMER;
  return Create(type, tpl, std::move(notify));
}

Event Event::After(uint64_t ticks, Notify notify, EFI_TPL tpl) {
  return Armed(Timer(std::move(notify), tpl), TimerRelative, ticks);
}

Event Event::Every(uint64_t ticks, Notify notify, EFI_TPL tpl) {
  return Armed(Timer(std::move(notify), tpl), TimerPeriodic, ticks);
}

Event Event::OnSignal(Notify notify, EFI_TPL tpl) { return Create(EVT_NOTIFY_SIGNAL, tpl, std::move(notify)); }

Event Event::OnWait(Notify notify, EFI_TPL tpl) { return Create(EVT_NOTIFY_WAIT, tpl, std::move(notify)); }

Event Event::OnGroup(const EFI_GUID& group, Notify notify, EFI_TPL tpl) {
  return Create(EVT_NOTIFY_SIGNAL, tpl, std::move(notify), &group);
}

Event Event::OnProtocol(const EFI_GUID& protocol, Notify notify, EFI_TPL tpl) {
  Event event = OnSignal(std::move(notify), tpl);
  void* registration = nullptr;
  if (event && EFI_ERROR(gBS->RegisterProtocolNotify(&protocol, event.Get(), &registration))) event.Close();
  return event;
}

[[nodiscard]] EFI_STATUS SignalEventGroup(const EFI_GUID& group) {
  const Event member = Event::OnGroup(group, [] {});
  return member ? member.Signal() : EFI_OUT_OF_RESOURCES;
}

EFI_TPL CurrentTpl() {
  const EFI_TPL tpl = gBS->RaiseTPL(TPL_HIGH_LEVEL);
  gBS->RestoreTPL(tpl);
  return tpl;
}
