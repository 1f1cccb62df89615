#include "ui/motion/timer.h"

#include "ui/motion/clock.h"

namespace ui {

void CTimer::Start(uint32_t period, std::function<void()> tick) {
  tick_ = std::move(tick);
  period_ = ticksLeft_ = period;
  CTimerService::GetInstance().timers_.Add(*this);
}

void CTimer::CountDown() {
  if (!Running() || --ticksLeft_ != 0) return;
  ticksLeft_ = period_;
  const auto tick = tick_;  // It may destroy its own timer.
  tick();
}

void CViewTimer::Follow(CView* view, uint32_t period) {
  view_ = view;
  if (timer_.Running()) return;
  timer_.Start(period, [this] {
    const ViewPin pin(view_);
    if (view_) view_->OnTimer();
  });
}

CTimerService::CTimerService() : lastTick_(NowInMilliseconds()) {}

void CTimerService::SkipMissedTicks() { lastTick_ = NowInMilliseconds(); }

void CTimerService::RunDueTicks() {
  // A tick may run a modal loop, which comes here again and takes ticks of its own.
  for (const uint64_t now = NowInMilliseconds(); lastTick_ + kTickMilliseconds <= now;) {
    lastTick_ += kTickMilliseconds;
    timers_.ForEach([](CTimer& timer) { timer.CountDown(); });
  }
}

}  // namespace ui
