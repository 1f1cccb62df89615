// What keys and pointer events mean to the text-mode interface, and its colours.
#include "engine/core/maker/handlers.h"
#include "platform/text.h"

namespace engine {

Action::Code ClassifyKey(KEY_RECORD key) {
  using enum Action::Code;
  static constexpr std::pair<KeyChord, Action::Code> kKeys[] = {
      {CharKey(CHAR_CARRIAGE_RETURN), Select},
      {CharKey(CHAR_TAB), Next},
      {CharKey(CHAR_TAB, kEitherShift), Previous},
      {CharKey(CHAR_BACKSPACE), Backspace},
      {CharKey(u'-'), Decrease},
      {CharKey(u' '), Space},
      {CharKey(u'+'), Increase},
      {ScanKey(SCAN_LEFT), Left},
      {ScanKey(SCAN_RIGHT), Right},
      {ScanKey(SCAN_UP), Up},
      {ScanKey(SCAN_DOWN), Down},
      {ScanKey(SCAN_ESC), Escape},
      {ScanKey(SCAN_PAGE_UP), PageUp},
      {ScanKey(SCAN_PAGE_DOWN), PageDown},
      {CharKey(u'k'), HelpUp},
      {CharKey(u'm'), HelpDown},
      {ScanKey(SCAN_HOME), Home},
      {ScanKey(SCAN_END), End},
  };
  if (const auto* row = FindIf(kKeys, [&key](const auto& each) { return each.first.Matches(key); })) return row->second;
  const char16_t upper = ToUpper(key.Key.UnicodeChar);
  if (upper >= u'A' && upper <= u'Z') return Letter;
  return IsDigit(upper) ? Digit : None;
}

Action::Code MapDeviceClass(const Action::Pointer* event) {
  using enum Action::Code;
  using Row = std::pair<uint32_t, Action::Code>;
  static constexpr Row kKinds[] = {{1, Escape}, {2, PointerSelect}, {4, Select}, {6, PointerDrag}, {9, PointerOther}};
  const Row* row = event ? FindBy(kKinds, &Row::first, event->kind) : nullptr;
  return row ? row->second : None;
}

void GetSetupStateBytes(ColorScheme& colors) {
  colors = {0x70, 0x08, 0x70, 0x01, 0x70, 0x0F, 0x70, 0x01, 0x70, 0x0F, 0x01, 0x10, 0x0F, 0x0F, 0x10};
}

}  // namespace engine
