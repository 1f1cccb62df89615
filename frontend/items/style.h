// Style tables: the properties of a page's items, by key, in design pixels.
//
//   constexpr auto kStyles = Styles(
//       Style(Key::Card, Box(700, 609, 300, 100), Fill(theme::kSheet)),
//       Style(Key::Hint, At(101, 10), Width(190), style::kHelpText));
#pragma once

#include <algorithm>
#include <array>
#include <vector>

#include "ui/controls/property.h"
#include "ui/theme.h"

namespace frontend {

namespace theme = ui::theme;
using ui::Prop;

/// Names the items that share a style. Each page declares an enum of its own; keys of different enums never match.
class ItemKey {
 public:
  constexpr ItemKey() = default;
  template <typename Enum>
  requires std::is_enum_v<Enum>
  constexpr ItemKey(Enum key)  // NOLINT(google-explicit-constructor)
      : family_(&family<Enum>), value_(static_cast<uint32_t>(key)) {}

  constexpr bool operator==(const ItemKey&) const = default;
  constexpr explicit operator bool() const { return family_ != nullptr; }

 private:
  template <typename Enum>
  static inline char family;

  const char* family_ = nullptr;
  uint32_t value_ = 0;
};

struct STYLE_ATTRIBUTE {
  ItemKey key;
  Prop id{};
  int32_t number = 0;
  const EFI_GUID* guid = nullptr;
};

/// Some properties that belong together. They are applied in order, so a later one overrides an earlier one.
template <size_t Count>
using Run = std::array<STYLE_ATTRIBUTE, Count>;
using StyleTable = std::span<const STYLE_ATTRIBUTE>;

template <size_t... Counts>
constexpr auto Join(const Run<Counts>&... runs) {
  Run<(Counts + ...)> joined;
  auto next = joined.begin();
  ((next = std::copy(runs.begin(), runs.end(), next)), ...);
  return joined;
}

/// The properties of one key.
template <size_t... Counts>
constexpr auto Style(ItemKey key, const Run<Counts>&... runs) {
  auto style = Join(runs...);
  for (STYLE_ATTRIBUTE& attribute : style) attribute.key = key;
  return style;
}

/// A table, made of styles and of other tables. A key may come again to add to or override what it had.
template <size_t... Counts>
constexpr auto Styles(const Run<Counts>&... styles) {
  return Join(styles...);
}

template <typename Value>
constexpr Run<1> Set(Prop id, Value value) {
  return {{{.id = id, .number = static_cast<int32_t>(value)}}};
}
constexpr Run<1> Set(Prop id) { return Set(id, true); }
constexpr Run<1> SetGuid(Prop id, const EFI_GUID& guid) { return {{{.id = id, .guid = &guid}}}; }

constexpr auto Width(int width) { return Set(Prop::Width, width); }
constexpr auto Height(int height) { return Set(Prop::Height, height); }
constexpr auto At(int x, int y) { return Join(Set(Prop::X, x), Set(Prop::Y, y)); }
constexpr auto Size(int width, int height) { return Join(Width(width), Height(height)); }
constexpr auto Box(int x, int y, int width, int height) { return Join(At(x, y), Size(width, height)); }
constexpr auto Margins(int x, int y) { return Join(Set(Prop::MarginX, x), Set(Prop::MarginY, y)); }
constexpr auto Inset(int x, int y) { return Join(Set(Prop::InsetX, x), Set(Prop::InsetY, y)); }
constexpr auto Spacing(int x, int y) { return Join(Set(Prop::SpacingX, x), Set(Prop::SpacingY, y)); }

constexpr auto Fill(theme::Color color) { return Set(Prop::Background, color); }
constexpr auto Picture(uint16_t image) { return Set(Prop::ImageIndex, image); }
constexpr auto Text(int size, theme::Color color) {
  return Join(Set(Prop::FontSize, size), Set(Prop::TextColor, color));
}
constexpr auto Navigation(ui::NavigationMode mode) { return Set(Prop::NavigationMode, mode); }

/// The text colour while a control has the focus or the pointer.
constexpr auto ActiveText(theme::Color color) {
  return Join(Set(Prop::TextColorFocused, color), Set(Prop::TextColorHover, color),
              Set(Prop::TextColorHoverFocused, color));
}

/// The background pictures of a button.
constexpr auto Pictures(uint16_t normal, uint16_t hover, uint16_t focused) {
  return Join(Set(Prop::ImageIndexHover, hover), Set(Prop::ImageIndexFocused, focused),
              Set(Prop::ImageIndexHoverFocused, focused), Picture(normal));
}

/// An icon before a button's title, and the one shown while the button has the focus or the pointer.
constexpr auto Icon(uint16_t normal, uint16_t active, int size = theme::kIconSize) {
  return Join(Set(Prop::IconMode, ui::IconMode::Left), Set(Prop::IconSize, size), Set(Prop::IconIndex, normal),
              Set(Prop::IconIndexDisabled, normal), Set(Prop::IconIndexFocused, active),
              Set(Prop::IconIndexHover, active), Set(Prop::IconIndexHoverFocused, active));
}

/// The properties that `table` gives `key`, with positions and sizes scaled to the screen.
std::vector<ui::WIDGET_PROPERTY> BuildWidgetProperties(StyleTable table, ItemKey key);

}  // namespace frontend
