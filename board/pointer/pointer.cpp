#include "board/pointer/pointer.h"

#include <cstdlib>

#include "board/pointer/ps2_mouse.h"
#include "board/pointer/tracker.h"
#include "board/pointer/usb_pointers.h"
#include "platform/event.h"
#include "platform/protocol.h"
#include "platform/uefi/usb.h"

namespace board {
namespace {

constexpr uint64_t kDoubleClickTime = Milliseconds(400);
constexpr int32_t kDoubleClickDistance = 4;
constexpr uint64_t kBusyTime = Milliseconds(300);

/// A flag that drops by itself.
class Countdown {
 public:
  void Start(uint64_t ticks) {
    if (!timer_) timer_ = Event::Timer([this] { running_ = false; });
    running_ = !EFI_ERROR(timer_.SetTimer(TimerRelative, ticks));
  }
  void Cancel() { running_ = false; }
  bool Running() const { return running_; }

 private:
  Event timer_;
  bool running_ = false;
};

class Pointer : public POINTER_PROTOCOL {
 public:
  Pointer() : POINTER_PROTOCOL{} {
    Update = Thunk<&Pointer::OnUpdate>;
    SetRange = Thunk<&Pointer::OnSetRange>;
    Start = Thunk<&Pointer::OnStart>;
    Hide = Thunk<&Pointer::OnHide>;
    GetPosition = Thunk<&Pointer::OnGetPosition>;
    SetMode = Thunk<&Pointer::OnSetMode>;
    GetButtonState = Thunk<&Pointer::OnGetButtonState>;
    Stop = Thunk<&Pointer::OnStop>;
    SetActivity = Thunk<&Pointer::OnSetActivity>;
    IsBusy = Thunk<&Pointer::OnIsBusy>;
    OnTurn = Thunk<&Pointer::FindNewDevices>;
  }

 private:
  [[nodiscard]] EFI_STATUS OnStart() {
    if (std::exchange(Started, true)) return EFI_SUCCESS;
    hotPlug_ = Event::OnProtocol(EFI_USB_IO_PROTOCOL::kGuid, [this] { devicesChanged_ = true; });
    AttachUsbPointers();
    AttachPs2Mouse();
    return EFI_SUCCESS;
  }

  [[nodiscard]] EFI_STATUS OnStop() {
    Started = false;
    hotPlug_.Close();
    DetachUsbPointers();
    DetachPs2Mouse();
    return EFI_SUCCESS;
  }

  [[nodiscard]] EFI_STATUS FindNewDevices() {
    if (Started && std::exchange(devicesChanged_, false)) AttachUsbPointers();
    return EFI_SUCCESS;
  }

  // Setup draws the cursor itself.
  [[nodiscard]] EFI_STATUS OnHide() { return EFI_SUCCESS; }
  [[nodiscard]] EFI_STATUS OnSetMode(PointerMode mode) {
    return mode == PointerMode::Graphics ? OnStart() : EFI_UNSUPPORTED;
  }

  [[nodiscard]] EFI_STATUS OnSetActivity(PointerActivity activity) {
    suspended_ = activity == PointerActivity::Suspended;
    return EFI_SUCCESS;
  }

  [[nodiscard]] EFI_STATUS OnSetRange(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    const TplGuard alone(TPL_NOTIFY);
    gPointerTracker.SetRange(left, top, right, bottom);
    return EFI_SUCCESS;
  }

  [[nodiscard]] EFI_STATUS OnUpdate() {
    const TplGuard alone(TPL_NOTIFY);
    const PointerButton before = gPointerTracker.Current().button;
    if (!gPointerTracker.Advance()) return EFI_SUCCESS;
    busy_.Start(kBusyTime);
    if (before == PointerButton::Primary && gPointerTracker.Current().button == PointerButton::None)
      OnRelease(gPointerTracker.Current());
    return EFI_SUCCESS;
  }

  /// Both clicks of a double click count as clicks too, so that quick clicking loses none.
  void OnRelease(const PointerStep& at) {
    const bool near = std::max(std::abs(at.x - lastClick_.x), std::abs(at.y - lastClick_.y)) <= kDoubleClickDistance;
    if (near && secondClick_.Running()) {
      secondClick_.Cancel();
      return gPointerTracker.InsertDoubleClick();
    }
    lastClick_ = at;
    secondClick_.Start(kDoubleClickTime);
  }

  [[nodiscard]] EFI_STATUS OnGetPosition(int32_t* x, int32_t* y, int32_t* z) {
    if (!x || !y) return EFI_INVALID_PARAMETER;
    *x = gPointerTracker.Current().x;
    *y = gPointerTracker.Current().y;
    if (z) *z = 0;
    return EFI_SUCCESS;
  }

  [[nodiscard]] EFI_STATUS OnGetButtonState(PointerButton* button) {
    if (!button) return EFI_INVALID_PARAMETER;
    *button = suspended_ ? PointerButton::None : gPointerTracker.Current().button;
    return EFI_SUCCESS;
  }

  bool OnIsBusy() { return busy_.Running(); }

  Event hotPlug_;
  Countdown busy_, secondClick_;
  PointerStep lastClick_;
  bool devicesChanged_ = false, suspended_ = false;
};

}  // namespace

EFI_STATUS InstallPointer() {
  static Pointer pointer;
  return InstallProtocol<POINTER_PROTOCOL>(pointer);
}

}  // namespace board
