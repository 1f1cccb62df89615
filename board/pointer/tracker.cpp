#include "board/pointer/tracker.h"

#include <algorithm>
#include <cstdlib>

namespace board {

void PointerTracker::SetRange(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  *this = {};
  left_ = left;
  top_ = top;
  width_ = std::max(right - left, 1);
  height_ = std::max(bottom - top, 1);
  x_ = left + width_ / 2;
  y_ = top + height_ / 2;
  current_ = newest_ = {x_, y_};
}

void PointerTracker::Add(const DeviceReport& report) {
  const auto place = [&](int32_t now, int32_t reported, int32_t start, int32_t length) {
    const int32_t wanted = report.absolute ? start + reported * length / DeviceReport::kAbsoluteRange : now + reported;
    return std::clamp(wanted, start, start + length - 1);
  };
  x_ = place(x_, report.x, left_, width_);
  y_ = place(y_, report.y, top_, height_);

  const PointerButton button = report.buttons & DeviceReport::kPrimary  ? PointerButton::Primary
                               : report.buttons & DeviceReport::kSecond ? PointerButton::Second
                                                                        : PointerButton::None;
  const bool held = button != PointerButton::None && button == newest_.button;
  dragging_ = held && (dragging_ || std::max(std::abs(x_ - newest_.x), std::abs(y_ - newest_.y)) > kClickSlack);
  if (!held || dragging_) Queue(button);

  for (int32_t notch = 0; button == PointerButton::None && notch < std::min(std::abs(report.wheel), kMostNotches);
       ++notch) {
    Queue(report.wheel > 0 ? PointerButton::WheelUp : PointerButton::WheelDown);
    Queue(PointerButton::None);
  }
}

void PointerTracker::Queue(PointerButton button) {
  const PointerStep step{x_, y_, button};
  if (step == newest_) return;
  const bool isMove = button == newest_.button;
  const bool replaces = waitingCount_ == waiting_.size() || (waitingCount_ != 0 && isMove && newestIsMove_);
  waiting_[replaces ? waitingCount_ - 1 : waitingCount_++] = newest_ = step;
  newestIsMove_ = isMove;
}

bool PointerTracker::Advance() {
  if (doubleClicks_ != 0) {
    current_.button = --doubleClicks_ != 0 ? PointerButton::DoubleClick : PointerButton::None;
    return true;
  }
  if (waitingCount_ == 0) return false;
  current_ = waiting_.front();
  std::copy_n(waiting_.begin() + 1, --waitingCount_, waiting_.begin());
  return true;
}

}  // namespace board
