#include "board/pointer/pointer.h"

#include <gtest/gtest.h>

#include "board/pointer/tracker.h"
#include "tests/host/host.h"
#include "tests/support/board/usb_tablet.h"

namespace board {
namespace {

using enum PointerButton;
using Steps = std::vector<PointerStep>;

class PointerTest : public testing::Test {
 protected:
  PointerTest() {
    EXPECT_EQ(InstallPointer(), EFI_SUCCESS);
    pointer_ = Locate<POINTER_PROTOCOL>();
    pointer_->SetRange(pointer_, 0, 0, 1024, 768);
    pointer_->SetMode(pointer_, PointerMode::Graphics);
  }

  /// All that a caller sees who polls until nothing changes.
  Steps Drain() {
    Steps steps;
    for (PointerStep before = gPointerTracker.Current();; before = steps.back()) {
      PointerStep now;
      pointer_->Update(pointer_);
      pointer_->GetPosition(pointer_, &now.x, &now.y, nullptr);
      pointer_->GetButtonState(pointer_, &now.button);
      if (now == before) return steps;
      steps.push_back(now);
    }
  }

  host::UsbTablet tablet_;
  POINTER_PROTOCOL* pointer_;
};

TEST_F(PointerTest, AClickBetweenTwoPollsKeepsItsPlaceAndATrembleIsNoDrag) {
  tablet_.MoveTo(10, 10);
  tablet_.MoveTo(20, 30);
  tablet_.SetButton(true);
  tablet_.MoveTo(22, 31);
  tablet_.SetButton(false);
  tablet_.MoveTo(1023, 767);
  EXPECT_EQ(Drain(), (Steps{{20, 30, None}, {20, 30, Primary}, {22, 31, None}, {1023, 767, None}}));
}

TEST_F(PointerTest, NotchesAndDoubleClicksAreSetApartByNoButton) {
  tablet_.MoveTo(5, 5);
  Drain();
  tablet_.Turn(-2);
  EXPECT_EQ(Drain(), (Steps{{5, 5, WheelDown}, {5, 5, None}, {5, 5, WheelDown}, {5, 5, None}}));

  const auto click = [&] {
    tablet_.SetButton(true);
    tablet_.SetButton(false);
    return Drain();
  };
  const Steps single = click();
  host::AdvanceMs(1000);
  EXPECT_EQ(click(), single);
  EXPECT_EQ(click(), (Steps{{5, 5, Primary}, {5, 5, None}, {5, 5, DoubleClick}, {5, 5, None}}));
}

TEST_F(PointerTest, DevicesComeAndGo) {
  {
    host::UsbTablet late;
    pointer_->OnTurn(pointer_);
    EXPECT_TRUE(late.Listened());
  }
  pointer_->Stop(pointer_);
  EXPECT_FALSE(tablet_.Listened());
}

}  // namespace
}  // namespace board
