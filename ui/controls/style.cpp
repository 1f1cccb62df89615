#include "ui/controls/style.h"

namespace ui {

void TakeColor(const WIDGET_PROPERTY& property, const PerAppearance<Prop>& ids, Colors& colors) {
  for (const Appearance appearance : kAppearances) {
    if (ids[appearance] == property.id && property.id != kNoProp) colors[appearance] = property.As<Color>();
  }
}

bool ImageSlot::Take(const WIDGET_PROPERTY& property, const ImageProps& ids) {
  if (property.id == kNoProp) return false;
  if (property.id == ids.file) file = property.guid;
  if (property.id == ids.package) indexed.file = property.guid;
  if (property.id == ids.index) indexed.index = property.As<uint16_t>();
  return property.id == ids.file || property.id == ids.package || property.id == ids.index;
}

std::optional<ImageId> ImageSlot::Id() const {
  if (file) return ImageId{0, *file};
  return indexed.index != 0 ? std::optional(indexed) : std::nullopt;
}

bool ImageSlot::ShowOn(CView& view) const {
  const auto id = Id();
  if (id) view.ShowImage(*id);
  return id.has_value();
}

void TakeImage(const WIDGET_PROPERTY& property, const PerAppearance<ImageProps>& ids, Images& images) {
  for (const Appearance appearance : kAppearances) images[appearance].Take(property, ids[appearance]);
}

}  // namespace ui
