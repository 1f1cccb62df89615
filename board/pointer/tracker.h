// Turns what the devices report into the steps that the pointer protocol hands out, one for each call.
#pragma once

#include <array>

#include "platform/contracts/pointer.h"

namespace board {

struct DeviceReport {
  static constexpr int32_t kAbsoluteRange = 0x8000;
  static constexpr uint8_t kPrimary = 1, kSecond = 2;

  uint8_t buttons = 0;
  /// Mouse steps, rightward and downward; or a place within `kAbsoluteRange`.
  int32_t x = 0, y = 0;
  bool absolute = false;
  /// Notches away from the user.
  int32_t wheel = 0;
};

struct PointerStep {
  int32_t x = 0, y = 0;
  PointerButton button = PointerButton::None;

  bool operator==(const PointerStep&) const = default;
};

/// Allocates nothing, as reports arrive in notify functions.
class PointerTracker {
 public:
  /// Also forgets the steps that are waiting.
  void SetRange(int32_t left, int32_t top, int32_t right, int32_t bottom);
  void Add(const DeviceReport& report);
  /// Puts a double click after the step that was taken last.
  void InsertDoubleClick() { doubleClicks_ = 2; }

  /// Moves on to the next step, if one is waiting.
  bool Advance();
  const PointerStep& Current() const { return current_; }

 private:
  /// A hand that presses a button also moves the mouse a little, which must not turn the click into a drag.
  static constexpr int32_t kClickSlack = 4;
  static constexpr int32_t kMostNotches = 4;

  void Queue(PointerButton button);

  int32_t left_ = 0, top_ = 0, width_ = 1, height_ = 1;
  int32_t x_ = 0, y_ = 0;
  bool dragging_ = false;
  PointerStep current_, newest_;
  /// The newest step only moved, so a later move may take its place.
  bool newestIsMove_ = false;
  std::array<PointerStep, 32> waiting_;
  size_t waitingCount_ = 0;
  int doubleClicks_ = 0;
};

inline PointerTracker gPointerTracker;

}  // namespace board
