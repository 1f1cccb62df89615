#include "platform/text.h"
#include "ui/text/text_layout.h"

namespace ui {
namespace {

struct EscapeForm {
  std::u16string_view opening;
  /// A longer sequence is left out like any other, but colours nothing.
  size_t longest;
};
constexpr EscapeForm kEscapeForms[] = {{u"\x1B[", 10}, {u"\\x1b[", 13}};

constexpr uint64_t kFirstColorCode = 30;
constexpr Color kEscapeColors[] = {0xFF000000, 0xFFFF0037, 0xFF178918, 0xFFFFF100, 0xFF5BEBE5, 0xFFF421CC,
                                   0xFF08E0E0, 0xFF9E9E9E, 0xFF101010, 0xFF1010FF, 0xFF10FF10, 0xFF10FFFF,
                                   0xFFFF1010, 0xFFFF10F0, 0xFFFFFF10, 0xFFFFFFFF};

/// The code stands between the first and the second semicolon.
std::optional<Color> ColorOf(std::u16string_view sequence) {
  if (std::count(sequence.begin(), sequence.end(), ';') < 2) return std::nullopt;
  NextField(sequence, ';');
  const uint64_t index = ParseNumber(NextField(sequence, ';')).value_or(0) - kFirstColorCode;
  return index < std::size(kEscapeColors) ? kEscapeColors[index] : kit::kBlack;
}

}  // namespace

ColoredText ColoredText::Parse(std::u16string_view source) {
  ColoredText text;
  text.plain.reserve(source.size());
  while (!source.empty()) {
    const auto* form = std::find_if(std::begin(kEscapeForms), std::end(kEscapeForms),
                                    [source](const EscapeForm& form) { return source.starts_with(form.opening); });
    if (form == std::end(kEscapeForms)) {
      text.plain += source.front();
      source.remove_prefix(1);
      continue;
    }
    const auto sequence = NextField(source, 'm');
    const auto color = sequence.size() < form->longest ? ColorOf(sequence) : std::nullopt;
    if (color) text.runs.push_back({text.plain.size(), *color});
  }
  return text;
}

}  // namespace ui
