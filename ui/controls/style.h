// How a control looks, as its properties have set it.
#pragma once

#include <array>

#include "ui/controls/property.h"
#include "ui/view.h"

namespace ui {

enum class Appearance { Normal, Focused, Disabled, Hover, HoverFocused };
inline constexpr Appearance kAppearances[] = {Appearance::Normal, Appearance::Focused, Appearance::Disabled,
                                              Appearance::Hover, Appearance::HoverFocused};

template <typename T>
struct PerAppearance : std::array<T, std::size(kAppearances)> {
  constexpr T& operator[](Appearance appearance) { return this->data()[static_cast<size_t>(appearance)]; }
  constexpr const T& operator[](Appearance appearance) const { return this->data()[static_cast<size_t>(appearance)]; }
};

using Colors = PerAppearance<Color>;

/// In a table of ids: no property sets this.
inline constexpr Prop kNoProp{};

/// Stores a colour under the appearance that has the property's id, if there is one.
void TakeColor(const WIDGET_PROPERTY& property, const PerAppearance<Prop>& ids, Colors& colors);

/// The three properties that name one image.
struct ImageProps {
  Prop file = kNoProp, package = kNoProp, index = kNoProp;
};

struct ImageSlot {
  /// False when the property is none of `ids`.
  bool Take(const WIDGET_PROPERTY& property, const ImageProps& ids);
  /// Nothing while the slot is not set. A whole file wins over an index.
  std::optional<ImageId> Id() const;
  /// False, with the view left alone, while the slot is not set.
  bool ShowOn(CView& view) const;

  std::optional<EFI_GUID> file;
  ImageId indexed;
};

using Images = PerAppearance<ImageSlot>;

void TakeImage(const WIDGET_PROPERTY& property, const PerAppearance<ImageProps>& ids, Images& images);

struct ControlStyle {
  Colors text{0xFF404040};
  Colors background{};
  Colors border{0xFFFFFFFF, 0xFFF2B700, 0, 0xFFF2B700, 0};
  Colors fill{0x33FFFFFF, 0x33FFFFFF, 0x0CFFFFFF, 0x33FFFFFF, 0};
  Color activePathText = 0;
  Images images, icons;

  std::optional<EFI_GUID> font;
  /// 0 leaves each text its own.
  int fontSize = 0;

  // For containers, in design pixels.
  int orientation = -1, extraSize = 0, startOffset = 0, itemSpacing = 0;
  kit::PixelPoint inset, spacing;
};

}  // namespace ui
