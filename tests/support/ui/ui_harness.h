#pragma once

#include <deque>

#include "tests/host/console.h"
#include "tests/support/ui/shown.h"
#include "ui/controls/control.h"

namespace host {

inline constexpr KeyChord kEnter = CharKey('\r'), kTab = CharKey('\t'), kBackspace = CharKey('\b');
inline constexpr KeyChord kShiftTab = CharKey('\t', EFI_SHIFT_STATE_VALID | EFI_LEFT_SHIFT_PRESSED);
inline constexpr KeyChord kEscape = ScanKey(SCAN_ESC), kHome = ScanKey(SCAN_HOME), kEnd = ScanKey(SCAN_END);
inline constexpr KeyChord kUp = ScanKey(SCAN_UP), kDown = ScanKey(SCAN_DOWN);
inline constexpr KeyChord kLeft = ScanKey(SCAN_LEFT), kRight = ScanKey(SCAN_RIGHT);
inline constexpr KeyChord kPageUp = ScanKey(SCAN_PAGE_UP), kPageDown = ScanKey(SCAN_PAGE_DOWN);

/// A type of its own, so that `+` is found wherever the rows are joined.
struct Properties : std::vector<ui::WIDGET_PROPERTY> {
  using vector::vector;
};

Properties Box(int x, int y, int width, int height);
Properties operator+(Properties first, const Properties& second);

/// The toolkit alone, with setup's font and pictures, and a user at its keyboard and pointer. The test runs the
/// loop's turns itself; each gesture returns when the screen shows its effect.
class UiHarness : ui::POINTER_DEVICE {
 public:
  explicit UiHarness(Display::Mode mode = {1024, 768});
  ~UiHarness();

  ui::CView& Root() const;

  /// Makes a control as a page would: styled, reporting into `events`, and in the focus chain when it is interactive.
  template <typename Control>
  Control& Add(ui::CView& parent, const Properties& properties = {}) {
    auto& control = ui::Make<Control>(parent);
    Configure(control, properties);
    return control;
  }
  /// Binds the value, and then binds each value that the control is activated with.
  void Bind(ui::CControl& control, ui::ValueKind kind, ui::ControlValue value, ui::ItemData data = {});

  void Turn();
  void Wait(uint64_t milliseconds);

  void Press(KeyChord key);
  void Press(std::initializer_list<KeyChord> keys);
  void Type(std::u16string_view text);

  void Report(ui::POINTER_STATE state);
  void MoveTo(ui::kit::PixelPoint at) { Report({at.x, at.y}); }
  void Click(ui::kit::PixelPoint at);
  void Click(const ui::CView& view) { Click(MiddleOf(view)); }
  void DoubleClick(ui::kit::PixelPoint at);
  /// In `steps` moves, 10 ms apart.
  void Drag(ui::kit::PixelPoint from, ui::kit::PixelPoint to, int steps = 2);
  void Wheel(ui::Direction way);

  /// The values of the events with that code since the last call. All other events are dropped.
  std::vector<uint64_t> TakeNumbers(ui::EventCode code = ui::EventCode::Activated);
  std::vector<ui::EventCode> TakeCodes();

  /// Each one's `item` is the control that sent it, unless that gave another.
  std::vector<ui::ControlEvent> events;

 private:
  std::optional<ui::POINTER_STATE> GetState() override { return std::exchange(report_, std::nullopt); }
  void Configure(ui::CControl& control, const Properties& properties);
  void Record(void* control, ui::ControlEvent event);
  /// Lets short slides end and draws the result.
  void Settle();

  std::optional<ui::POINTER_STATE> report_;
};

}  // namespace host
