#include "frontend/items/style.h"

#include <algorithm>

#include "ui/scale.h"

namespace frontend {
namespace {

/// A thin line or bar of the design stays on a lower screen: a size is never cut to nothing.
int32_t ScaledSize(int32_t length, int (*scale)(int)) {
  return length > 0 ? std::max(scale(length), 1) : scale(length);
}

int32_t Scaled(const STYLE_ATTRIBUTE& attribute) {
  switch (attribute.id) {
    case Prop::Width: return ScaledSize(attribute.number, ui::ScaleX);
    case Prop::Height: return ScaledSize(attribute.number, ui::ScaleY);
    case Prop::X:
    case Prop::MarginX:
    case Prop::TextX:
    case Prop::TextRightInset:
    case Prop::WrapWidth:
    case Prop::OriginX:
    case Prop::TitleX:
    case Prop::TitleY:
    case Prop::FieldWidth:
    case Prop::WordButtonWidth: return ui::ScaleX(attribute.number);
    case Prop::Y:
    case Prop::MarginY:
    case Prop::OriginY:
    case Prop::FixedHeight:
    case Prop::RowPadding:
    case Prop::FontSize:
    case Prop::FieldHeight:
    case Prop::DropButtonHeight:
    // These two are square and have to fit a line of text.
    case Prop::DropButtonWidth:
    case Prop::IconSize: return ui::ScaleY(attribute.number);
    default: return attribute.number;
  }
}

}  // namespace

std::vector<ui::WIDGET_PROPERTY> BuildWidgetProperties(StyleTable table, ItemKey key) {
  std::vector<ui::WIDGET_PROPERTY> properties;
  for (const STYLE_ATTRIBUTE& attribute : table) {
    if (attribute.key != key) continue;
    if (attribute.guid) {
      properties.emplace_back(attribute.id, *attribute.guid);
    } else {
      properties.emplace_back(attribute.id, Scaled(attribute));
    }
  }
  return properties;
}

}  // namespace frontend
