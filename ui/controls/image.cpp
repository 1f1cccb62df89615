#include "ui/controls/image.h"

#include "ui/images/image_cache.h"

namespace ui {

void CImage::ApplyProperties(PropertyList properties) {
  CControl::ApplyProperties(properties);
  GetView().SetImageVisible(false);  // The normal image only names the file of the frames.
}

void CImage::SetFixedImage(uint16_t index) {
  if (std::exchange(fixedIndex_, index) != index) GetView().Invalidate();
}

void CImage::SetSpinMode(SpinMode mode) {
  constexpr uint32_t kFrameMilliseconds[] = {33, 33, 33, 33, 500, 62};
  if (static_cast<size_t>(mode) >= std::size(kFrameMilliseconds)) return;
  spin_.duration = kFrameMilliseconds[static_cast<size_t>(mode)];
  if (mode == SpinMode::SixFrames) frames_ = kSixFrames;
  if (mode == SpinMode::TenFrames) frames_ = kTenFrames;
  frame_ %= frames_.count;
}

void CImage::EnableSpin(bool on) {
  spin_.repeat = true;
  on ? spin_.Start() : spin_.Stop();
  GetView().Invalidate();
}

void CImage::NextFrame() {
  frame_ = (frame_ + 1) % frames_.count;
  if (fixedIndex_ == 0) GetView().Invalidate();
}

void CImage::Draw(kit::Canvas& canvas) {
  CControl::Draw(canvas);
  const auto picture =
      CImageCache::GetInstance().GetFirmwareImage({ShownIndex(), style_.images[Appearance::Normal].indexed.file});
  if (!picture) return;
  const kit::Rect area = GetView().ImageArea(picture, {GetView().GetWidth(), GetView().GetHeight()});
  canvas.DrawBitmapRect(picture, picture.Bounds(), area, {.antiAlias = true});
}

}  // namespace ui
