// Animations: easing curves and progress that advances once a turn.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "ui/kit/geometry.h"
#include "ui/lifetime.h"

namespace ui {

using Easing = double (*)(double progress);

constexpr double EaseLinear(double t) { return t; }
constexpr double EaseOutQuad(double t) { return t * (2 - t); }
constexpr double EaseInCubic(double t) { return t * t * t; }

/// A straight way between two positions.
struct Slide {
  kit::PixelPoint from, to;

  constexpr kit::PixelPoint At(double progress) const {
    return {static_cast<int>(from.x + (to.x - from.x) * progress),
            static_cast<int>(from.y + (to.y - from.y) * progress)};
  }
};

/// A progress from 0 to 1 that advances once a turn. Its owner holds it as a member; it stops when it dies.
class CAnimation : public Watched {
 public:
  /// `onStep` gets the eased progress, last of all the final one; `onEnd` follows each run.
  CAnimation(uint32_t milliseconds, Easing easing, std::function<void(double)> onStep, std::function<void()> onEnd = {})
      : duration(milliseconds), easing_(easing), onStep_(std::move(onStep)), onEnd_(std::move(onEnd)) {}

  /// From the beginning, also while it runs.
  void Start();
  void Stop();
  /// Goes on from where it was stopped.
  void Resume();
  /// Jumps to the end of a run that is under way.
  void Finish();
  bool Running() const { return running_; }

  uint32_t duration, delay = 0;
  bool repeat = false, reverse = false;
  /// Runs forth and back for ever.
  bool autoReverse = false;

 private:
  friend class CAnimationManager;
  void Tick(uint64_t now);
  void Step(double progress);
  void EndRun(uint64_t now);

  Easing easing_;
  std::function<void(double)> onStep_;
  std::function<void()> onEnd_;
  uint64_t startTime_ = 0, stopTime_ = 0;
  bool running_ = false;
};

class CAnimationManager : public Singleton<CAnimationManager> {
 public:
  void Tick();

 private:
  friend CAnimation;
  WeakList<CAnimation> running_;
};

}  // namespace ui
