// The whole product on the host, the board and the driver, with a user in front of it.
//
//   host::SetupRig setup;
//   setup.Enter().OpenTab(u"Advanced").Choose(u"Firmware TPM", u"Enabled").Press(host::kF10);
//   EXPECT_TRUE(setup.Shows(u"Save & reset"));
#pragma once

#include <gtest/gtest.h>

#include "tests/host/host.h"
#include "tests/support/board/usb_tablet.h"
#include "tests/support/ui/ui_harness.h"

namespace host {

inline constexpr KeyChord kDelete = ScanKey(SCAN_DELETE), kF1 = ScanKey(SCAN_F1), kF2 = ScanKey(SCAN_F2),
                          kF3 = ScanKey(SCAN_F3), kF5 = ScanKey(SCAN_F5), kF6 = ScanKey(SCAN_F6),
                          kF7 = ScanKey(SCAN_F7), kF8 = ScanKey(SCAN_F8), kF10 = ScanKey(SCAN_F10),
                          kF12 = ScanKey(SCAN_F12);

/// One boot; use `PowerCycle` for more. Each gesture returns when the screen shows its effect, and one that cannot
/// find what it is to act on fails the test.
class SetupRig {
 public:
  /// Starts the board. Until the first gesture the test may add devices, drivers and variables.
  explicit SetupRig(Display::Mode mode = {1024, 768});

  /// A boot option whose loader only notes that it ran. Its variable is left alone when it is already there.
  void AddBootOption(uint16_t number, std::u16string_view name);
  /// The options that were started.
  std::vector<uint16_t> booted;
  bool loadersReturn = false;

  /// Starts the driver and lets POST begin.
  SetupRig& Start();
  /// Presses DEL during POST, and waits for the first page.
  SetupRig& EnterStartPage();
  /// The same, and goes on to Advanced Mode.
  SetupRig& Enter();
  SetupRig& Wait(uint64_t milliseconds);
  bool RunUntil(const std::function<bool()>& condition, uint64_t limitMs = 20'000);
  /// Runs code as a driver's callback would be run: on the firmware's own thread, where it may open boxes.
  SetupRig& Call(std::function<void()> code);

  SetupRig& Press(KeyChord key, int times = 1);
  SetupRig& Type(std::u16string_view text);

  SetupRig& MoveTo(ui::kit::PixelPoint at);
  SetupRig& Click(ui::kit::PixelPoint at);
  /// On exactly this text of the page in front.
  SetupRig& Click(std::u16string_view text);
  /// Holds the button at `to` until `holding` is true, if it is given.
  SetupRig& Drag(ui::kit::PixelPoint from, ui::kit::PixelPoint to, const std::function<bool()>& holding = {});
  SetupRig& Wheel(int notches);

  // Advanced Mode, by the keyboard. Rows are known by their prompts.
  SetupRig& OpenTab(std::u16string_view title);
  SetupRig& FocusRow(std::u16string_view prompt);
  /// Enter on a link or a button.
  SetupRig& Open(std::u16string_view prompt) { return FocusRow(prompt).Press(kEnter); }
  SetupRig& Choose(std::u16string_view prompt, std::u16string_view option);

  /// Whether a text of the page in front contains this. A failure lists the texts.
  testing::AssertionResult Shows(std::u16string_view text) const;
  /// The texts in sight on the page in front.
  std::vector<std::u16string> Texts() const;
  /// The prompt of the row that has the focus, or the title of the button.
  std::u16string Focused() const;
  /// What the row shows beside its prompt, whether it is in sight or not; nothing when it is hidden.
  std::optional<std::u16string> ValueOf(std::u16string_view prompt) const;
  bool IsGreyed(std::u16string_view prompt) const;
  bool InSetup() const;
  bool WasReset() const { return !gRecords.resets.empty(); }
  /// Writes build/FLAVOUR/screens/NAME.png.
  SetupRig& Screenshot(const std::string& name);

 private:
  UsbTablet tablet_;
  std::optional<Firmware> firmware_;
};

}  // namespace host
