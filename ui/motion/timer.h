// The toolkit's timers, which run inside the loops in ticks of 100 ms.
#pragma once

#include <functional>

#include "ui/view.h"

namespace ui {

/// A repeating timer that runs inside the loops, for as long as it lives. Periods are in ticks of 100 ms.
class CTimer : public Watched {
 public:
  /// Replaces what the timer did before. A period of 0 stops it.
  void Start(uint32_t period, std::function<void()> tick);
  void Stop() { period_ = 0; }
  bool Running() const { return period_ != 0; }

 private:
  friend class CTimerService;
  void CountDown();

  std::function<void()> tick_;
  uint32_t period_ = 0, ticksLeft_ = 0;
};

/// Calls `OnTimer` of a view while that lives.
class CViewTimer {
 public:
  /// Only the first call starts the count; later ones hand it to another view.
  void Follow(CView* view, uint32_t period);

 private:
  CTimer timer_;
  Weak<CView> view_;
};

class CTimerService : public Singleton<CTimerService> {
 public:
  static constexpr uint64_t kTickMilliseconds = 100;

  /// Runs the ticks that are due. Missed ones are caught up, and the phase is kept.
  void RunDueTicks();
  /// After a time in which no loop ran.
  void SkipMissedTicks();

 private:
  friend Singleton;
  friend CTimer;
  CTimerService();

  WeakList<CTimer> timers_;
  uint64_t lastTick_;
};

}  // namespace ui
