// A picture as a control, or a fan's rotor that spins.
#pragma once

#include "ui/controls/control.h"

namespace ui {

enum class SpinMode : uint8_t { SixFrames = 0, TenFrames = 1, Fast = 2, AlsoFast = 3, Slow = 4, Medium = 5 };

/// A fan that spins, or one still picture.
class CImage : public CControl {
 public:
  static constexpr uint16_t kStandingFan = 1837;

  using CControl::CControl;

  void ApplyProperties(PropertyList properties) override;
  CView* GetContentView() override { return &GetView(); }

  /// Shown in place of the fan's frames, unless it is 0.
  void SetFixedImage(uint16_t index);
  /// The first two modes choose the frames; the others only the speed.
  void SetSpinMode(SpinMode mode);
  void EnableSpin(bool on);
  uint16_t ShownIndex() const { return fixedIndex_ ? fixedIndex_ : frames_.first - frame_; }

  bool HasContent() const override { return true; }
  void Draw(kit::Canvas& canvas) override;

 private:
  /// The indexes count down from the first.
  struct Frames {
    uint16_t first, count;
  };
  static constexpr Frames kSixFrames{1844, 6}, kTenFrames{1854, 10};
  static constexpr uint32_t kFirstFrameMilliseconds = 50;

  void NextFrame();

  Frames frames_ = kSixFrames;
  uint16_t frame_ = 0, fixedIndex_ = 0;
  CAnimation spin_{kFirstFrameMilliseconds, EaseLinear, {}, [this] { NextFrame(); }};
};

}  // namespace ui
