// Events, timers and the task priority level.
#pragma once

#include <functional>
#include <memory>

#include "platform/uefi/services.h"

/// Timer periods, in the 100 ns ticks of the boot services.
constexpr uint64_t Milliseconds(uint64_t count) { return count * 10'000; }
constexpr uint64_t Seconds(uint64_t count) { return Milliseconds(count * 1000); }

/// Owns one event and its notify function. An event that could not be made is empty, and its operations fail.
class Event {
 public:
  using Notify = std::function<void()>;

  Event() = default;

  /// A timer that is not yet set. Without a notify function it can be polled or waited for.
  static Event Timer(Notify notify = {}, EFI_TPL tpl = TPL_CALLBACK);
  static Event After(uint64_t ticks, Notify notify = {}, EFI_TPL tpl = TPL_CALLBACK);
  static Event Every(uint64_t ticks, Notify notify = {}, EFI_TPL tpl = TPL_CALLBACK);

  /// Notified when someone signals it, as a protocol does with a completion token.
  static Event OnSignal(Notify notify, EFI_TPL tpl = TPL_CALLBACK);
  /// Notified while someone waits for it or checks it.
  static Event OnWait(Notify notify, EFI_TPL tpl = TPL_NOTIFY);
  static Event OnGroup(const EFI_GUID& group, Notify notify, EFI_TPL tpl = TPL_CALLBACK);
  /// Notified each time an instance of the protocol is installed from now on.
  static Event OnProtocol(const EFI_GUID& protocol, Notify notify, EFI_TPL tpl = TPL_CALLBACK);

  [[nodiscard]] EFI_STATUS SetTimer(EFI_TIMER_DELAY kind, uint64_t ticks) const {
    return gBS->SetTimer(Get(), kind, ticks);
  }
  [[nodiscard]] EFI_STATUS Signal() const { return gBS->SignalEvent(Get()); }
  /// Whether it was signalled since the last check.
  bool Check() const { return gBS->CheckEvent(Get()) == EFI_SUCCESS; }
  /// May be called from the event's own notify function.
  void Close() { state_.reset(); }

  EFI_EVENT Get() const { return state_ ? state_->event : nullptr; }
  explicit operator bool() const { return state_ != nullptr; }

 private:
  struct State {
    EFI_EVENT event = nullptr;
    Notify notify;
    bool notifying = false;
  };
  struct Closer {
    void operator()(State* state) const;
  };

  static Event Create(uint32_t type, EFI_TPL tpl, Notify notify, const EFI_GUID* group = nullptr);
  static Event Armed(Event timer, EFI_TIMER_DELAY kind, uint64_t ticks);
  static void EFIAPI Dispatch(EFI_EVENT event, void* context);

  std::unique_ptr<State, Closer> state_;
};

/// Notifies every member of an event group.
[[nodiscard]] EFI_STATUS SignalEventGroup(const EFI_GUID& group);

EFI_TPL CurrentTpl();

/// Holds the task priority at least at `tpl` for a scope.
class [[nodiscard]] TplGuard {
 public:
  explicit TplGuard(EFI_TPL tpl) : before_(gBS->RaiseTPL(std::max(tpl, CurrentTpl()))) {}
  TplGuard(const TplGuard&) = delete;
  ~TplGuard() { gBS->RestoreTPL(before_); }

 private:
  EFI_TPL before_;
};

/// Drops to application level for a scope, whatever the caller's priority, so that waiting is allowed.
class [[nodiscard]] ApplicationTpl {
 public:
  ApplicationTpl() : before_(gBS->RaiseTPL(TPL_HIGH_LEVEL)) { gBS->RestoreTPL(TPL_APPLICATION); }
  ApplicationTpl(const ApplicationTpl&) = delete;
  ~ApplicationTpl() { gBS->RaiseTPL(before_); }

 private:
  EFI_TPL before_;
};
