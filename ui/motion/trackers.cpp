#include "ui/motion/trackers.h"

#include <cmath>

#include "ui/application.h"
#include "ui/motion/clock.h"

namespace ui {
namespace {

constexpr double kDeceleration = 1400;  // Pixels per second squared.
constexpr double kFastestFling = 50'000;
constexpr double kShortestFlingSeconds = 0.5;
constexpr double kMillisecond = 0.001;

double SecondsToStop(double speed) { return std::abs(speed) / kDeceleration; }

int RestingPlace(int start, double speed, int snapStep) {
  const int place = start + static_cast<int>(speed * SecondsToStop(speed) / 2);
  const int step = speed < 0 ? -snapStep : snapStep;
  return step == 0 ? place : step * ((place + step / 2) / step);
}

}  // namespace

bool CTracker::Begin() {
  if (!target) return false;
  press_ = App().pointer;
  active_ = true;
  App().CapturePointer(*this);
  return true;
}

bool CTracker::End() {
  App().ReleasePointer(*this);
  return std::exchange(active_, false);
}

void CDragTracker::BeginDrag() {
  sampleCount_ = 0;
  if (!Begin()) return;
  lastPoint_ = PressPoint();
  lastTime_ = NowInSeconds();
  grabOffset_ = {target->GetAbsoluteX() - lastPoint_.x, target->GetAbsoluteY() - lastPoint_.y};
}

void CDragTracker::OnPointerMove(kit::PixelPoint at) {
  constexpr int kThumbTravel = 456;
  Sample(at);
  if (!Active() || !target || !target->GetParent()) return;
  if (thumbMode) at.y = PressPoint().y + target->GetHeight() * (PressPoint().y - at.y) / kThumbTravel;
  const kit::PixelRect parent = target->GetParent()->GetBounds();
  Place({at.x + grabOffset_.x - parent.left, at.y + grabOffset_.y - parent.top});
}

void CDragTracker::Place(kit::PixelPoint position) const {
  position = limits.Hold(position);
  if (target && axes != Axes::Vertical) target->SetX(position.x);
  if (target && axes != Axes::Horizontal) target->SetY(position.y);
}

void CDragTracker::Sample(kit::PixelPoint at) {
  const double now = NowInSeconds();
  const double seconds = std::max(now - std::exchange(lastTime_, now), kMillisecond);
  const kit::PixelPoint from = std::exchange(lastPoint_, at);
  samples_[sampleCount_++ % samples_.size()] = {(at.x - from.x) / seconds, (at.y - from.y) / seconds};
}

Velocity CDragTracker::EndDrag() {
  constexpr int kShortestFlick = 10;
  const int distance = std::max(std::abs(App().pointer.x - PressPoint().x), std::abs(App().pointer.y - PressPoint().y));
  if (!End() || sampleCount_ < samples_.size() || distance <= kShortestFlick) return {};
  Velocity sum;
  for (const Velocity& sample : samples_) sum = {sum.x + sample.x, sum.y + sample.y};
  const auto count = static_cast<double>(samples_.size());
  return {sum.x / count, sum.y / count};
}

void CResizeTracker::BeginResize() {
  if (Begin()) sizeAtPress_ = {target->GetWidth(), target->GetHeight()};
}

void CResizeTracker::OnPointerMove(kit::PixelPoint at) {
  if (!Active() || !target) return;
  const auto size = limits.Hold({sizeAtPress_.x + at.x - PressPoint().x, sizeAtPress_.y + at.y - PressPoint().y});
  if (axes != Axes::Vertical) target->SetWidth(size.x);
  if (axes != Axes::Horizontal) target->SetHeight(size.y);
}

void CKineticScroll::OnPress() {
  StopFling();
  tracker.BeginDrag();
}

void CKineticScroll::OnRelease() {
  const Velocity measured = tracker.EndDrag();
  const auto along = [](bool used, double speed) {
    return used ? std::trunc(std::clamp(speed, -kFastestFling, kFastestFling)) : 0;
  };
  const Velocity speed{along(tracker.axes != Axes::Vertical, measured.x),
                       along(tracker.axes != Axes::Horizontal, measured.y)};
  // The content moves against a thumb, so a fling would throw it back.
  if (speed == Velocity{} || tracker.thumbMode || !tracker.target) return;

  path_.from = {tracker.target->GetX(), tracker.target->GetY()};
  path_.to = {RestingPlace(path_.from.x, speed.x, snapStep.x), RestingPlace(path_.from.y, speed.y, snapStep.y)};
  fling_.duration = static_cast<uint32_t>(
      std::max({SecondsToStop(speed.x), SecondsToStop(speed.y), kShortestFlingSeconds}) / kMillisecond);
  fling_.Start();
}

}  // namespace ui
