#include "ui/motion/animation.h"

#include "ui/motion/clock.h"

namespace ui {

void CAnimation::Start() {
  startTime_ = NowInMilliseconds();
  running_ = true;
  CAnimationManager::GetInstance().running_.Add(*this);
}

void CAnimation::Stop() {
  if (std::exchange(running_, false)) stopTime_ = NowInMilliseconds();
}

void CAnimation::Resume() {
  if (running_) return;
  const uint64_t elapsed = stopTime_ - startTime_;
  Start();
  startTime_ -= elapsed;
}

void CAnimation::Finish() {
  if (running_) EndRun(NowInMilliseconds());
}

void CAnimation::Step(double progress) {
  if (onStep_) onStep_(easing_(reverse ? 1 - progress : progress));
}

void CAnimation::Tick(uint64_t now) {
  // One that another's step has just started is younger than this turn.
  const auto elapsed = std::max<int64_t>(0, static_cast<int64_t>(now - startTime_) - delay);
  if (elapsed >= duration) return EndRun(now);
  Step(static_cast<double>(elapsed) / duration);
}

void CAnimation::EndRun(uint64_t now) {
  const Weak self(this);
  running_ = repeat || autoReverse;
  startTime_ = stopTime_ = now;
  Step(1);
  if (!self) return;
  if (autoReverse) reverse = !reverse;
  if (const auto onEnd = onEnd_) onEnd();
}

void CAnimationManager::Tick() {
  const uint64_t now = NowInMilliseconds();
  running_.ForEach(
      [&](CAnimation& animation) { animation.Running() ? animation.Tick(now) : running_.Remove(animation); });
}

}  // namespace ui
