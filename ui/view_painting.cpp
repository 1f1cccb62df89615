// How a view looks, and the two passes that draw it: painting refreshes the caches of dirty views, and composing
// stacks the caches into the parts of the screen that have changed.
#include "ui/element.h"
#include "ui/images/image_cache.h"
#include "ui/kit/filters.h"
#include "ui/screen.h"

namespace ui {
namespace {

constexpr int kBackdropBlurRadius = 10;

constexpr uint8_t Faded(uint8_t alpha, uint8_t by) { return alpha * by / kit::kOpaque; }

kit::Point ToPoint(int x, int y) { return {static_cast<float>(x), static_cast<float>(y)}; }

void BoxBlurBitmap(const kit::Bitmap& bitmap) {
  constexpr int kChannels = sizeof(uint32_t);
  auto* data = reinterpret_cast<uint8_t*>(bitmap.Pixels().data());
  kit::BoxBlur({data, bitmap.Width(), bitmap.Height(), kChannels, bitmap.Width() * kChannels}, kBackdropBlurRadius);
}

}  // namespace

struct CView::ComposePass {
  kit::Canvas& canvas;
  /// What the canvas shows, and the part of that to be drawn. All is in screen pixels.
  kit::PixelRect whole, dirty;
  /// The corner and the effective alpha of the view that the pass has reached.
  kit::PixelPoint at;
  uint8_t alpha = kit::kOpaque;
  /// Under a rotation the rectangles no longer say what lands where.
  bool rotated = false;
  bool intoSnapshot = false;
  /// The screen's part is black below all views. That black is laid just before the first drawing, and left out
  /// when an opaque view covers the part; it is pending until then. Null in a snapshot.
  bool* groundPending = nullptr;
  kit::PixelRect ground;

  void LayGround(bool covered = false) const {
    if (!groundPending || !std::exchange(*groundPending, false) || covered) return;
    canvas.FillPixels(ground, kit::kBlack);
  }
};

void CView::SetVisible(bool on) {
  if (visible_ == on) return;
  ChangeCoveredArea([&] { visible_ = on; });
  NotifyObservers(Change::Dirty);
  RunLayout();
  if (parent_) parent_->OnChildGeometryChanged(true);
}

void CView::SetAlpha(uint8_t alpha) {
  if (std::exchange(alpha_, alpha) != alpha) OnCoveredAreaChanged();
}

uint8_t CView::GetEffectiveAlpha() const { return parent_ ? Faded(alpha_, parent_->GetEffectiveAlpha()) : alpha_; }

void CView::SetRotation(int degrees) {
  ChangeCoveredArea([&] { rotation_ = degrees; });
  CScreen::GetInstance().SetRotated(*this, degrees != 0);
}

void CView::SetPivot(kit::PixelPoint pivot) {
  ChangeCoveredArea([&] { pivot_ = pivot; });
}

void CView::SetGlowSize(int size) {
  ChangeCoveredArea([&] { glowSize_ = size; });
}

void CView::SetClipChildren(bool on) {
  ChangeCoveredArea([&] { clipChildren_ = on; });
}

void CView::SetBackgroundColor(Color color) {
  if (std::exchange(background_, color) == color && drawable_) return;
  drawable_ = true;
  Invalidate();
}

void CView::SetForegroundColor(Color color) {
  if (std::exchange(foreground_, color) == color && drawable_) return;
  drawable_ = true;
  Invalidate();
}

void CView::SetDrawnPart(bool& part, bool on) {
  if (std::exchange(part, on) == on && (drawable_ || !on)) return;
  drawable_ |= on;
  Invalidate();
}

void CView::SetScale(float scale) {
  scale_ = scale;
  Invalidate();
}

void CView::SetBlurBehind(bool on) {
  if (std::exchange(blurBehind_, on) != on) CScreen::GetInstance().SetBlurring(*this, on);
}

void CView::SetColorMatrix(const kit::ColorMatrix* matrix) {
  colorMatrix_ = matrix ? std::make_unique<kit::ColorMatrix>(*matrix) : nullptr;
  Invalidate();
}

void CView::SetSnapshotMode(bool on) {
  snapshotMode_ = on;
  snapshot_ = {};
  OnCoveredAreaChanged();
}

void CView::SetImage(const kit::Bitmap& image) {
  if (image.Surface() == image_.Surface()) return;
  image_ = image;
  Invalidate();
}

void CView::SetImageKeepsShape(Align align) {
  if (std::exchange(imageShape_, align) != align) Invalidate();
}

kit::Rect CView::ImageArea(const kit::Bitmap& image, kit::PixelPoint size) const {
  const kit::Rect whole = kit::ToRect({0, 0, size.x, size.y});
  const kit::PixelRect natural = image.Bounds();
  if (imageShape_ == Align::None || natural.Empty()) return whole;
  const float scale = std::min(whole.Width() / natural.Width(), whole.Height() / natural.Height());
  const float width = natural.Width() * scale, height = natural.Height() * scale;
  const float left = imageShape_ == Align::Center ? (whole.Width() - width) / 2
                     : imageShape_ == Align::End  ? whole.Width() - width
                                                  : 0;
  return kit::Rect::At(left, (whole.Height() - height) / 2, width, height);
}

bool CView::ImageFillsView() const {
  // A fraction of a pixel short still covers it.
  constexpr float kSlack = 0.01F;
  const kit::Rect area = ImageArea(image_, {width_, height_});
  return area.left <= kSlack && area.top <= kSlack && area.right >= static_cast<float>(width_) - kSlack &&
         area.bottom >= static_cast<float>(height_) - kSlack;
}

void CView::SetImageFromFirmware(const EFI_GUID& file, uint16_t index) {
  SetImage(CImageCache::GetInstance().GetFirmwareImage({index, file}));
}

void CView::ShowImage(const ImageId& id) {
  SetImageVisible(true);
  SetImageFromFirmware(id.file, id.index);
}

std::span<uint32_t> CView::GetPixelBuffer() {
  drawable_ = true;
  if (!cache_) cache_ = kit::Bitmap::Allocate(width_, height_, opaque_);
  return cache_ ? cache_.Pixels() : std::span<uint32_t>();
}

void CView::Invalidate() {
  NotifyObservers(Change::Dirty);
  dirty_ = true;
  RequestPaint();
}

void CView::RequestPaint() {
  for (CView* view = this; view; view = view->parent_) view->paintPending_ = true;
}

void CView::InvalidateBounds() { CScreen::GetInstance().InvalidateView(*this); }

void CView::InvalidateSnapshotChain() {
  for (CView* view = this; view; view = view->parent_) {
    if (view->snapshot_) view->snapshot_ = {};
  }
}

void CView::OnCoveredAreaChanged() {
  for (CView* view = this; view; view = view->parent_) view->extent_.reset();
  if (parent_) parent_->InvalidateSnapshotChain();
  moved_ = true;
  RequestPaint();
  InvalidateBounds();
  // The views that follow this one have moved too, wherever they are.
  if (isOrigin_ && parent_) {
    CScreen::GetInstance().InvalidateArea(CScreen::GetInstance().Bounds());
    parent_->moved_ = true;
  }
}

kit::PixelRect CView::Transformed(const kit::PixelRect& area) const {
  kit::PixelRect result = area;
  if (rotation_ != 0 && !area.Empty()) {
    // One pixel more takes in the smoothed edges.
    const auto rotation = kit::Matrix::Rotation(static_cast<float>(rotation_), ToPoint(pivot_.x, pivot_.y));
    result = area.Union(kit::RoundOut(rotation.Map(kit::ToRect(area))).Grown(1));
  }
  return clipChildren_ ? result.Intersection(kit::PixelRect{0, 0, width_, height_}.Grown(glowSize_)) : result;
}

kit::PixelRect CView::Extent() const {
  if (extent_) return *extent_;
  auto area = kit::PixelRect{0, 0, width_, height_}.Grown(glowSize_);
  if (!clipChildren_ || rotation_ != 0) {
    for (const CView& child : Children()) {
      const kit::PixelPoint offset = child.OffsetInParent();
      if (child.visible_) area = area.Union(child.Extent().Moved(offset.x, offset.y));
    }
  }
  return extent_.emplace(Transformed(area));
}

kit::PixelRect CView::GetCoveredArea() const {
  kit::PixelRect area = Extent();
  for (const CView* view = this; view->visible_ && !area.Empty();) {
    const kit::PixelPoint offset = view->OffsetInParent();
    area = area.Moved(offset.x, offset.y);
    if (!view->parent_) return view == CScreen::GetInstance().RootView() ? area : kit::PixelRect{};
    view = view->parent_;
    area = view->Transformed(area);
  }
  return {};
}

void CView::Paint() { PaintSubtree({}, GetBounds(), false); }

void CView::PaintSubtree(kit::PixelPoint parentAt, const kit::PixelRect& screen, bool visitAll) {
  if (!std::exchange(paintPending_, false) && !visitAll) return;
  visitAll |= std::exchange(moved_, false);

  const kit::PixelPoint offset = OffsetInParent();
  const auto bounds = kit::PixelRect::At(parentAt.x + offset.x, parentAt.y + offset.y, width_, height_);
  const bool culled = !visible_ || !bounds.Intersects(screen);
  if (culled != std::exchange(culled_, culled)) {
    visitAll = true;
    InvalidateSnapshotChain();
    if (culled) ReleaseCache();
  }
  if (culled) return;

  if (dirty_ && drawable_) PaintCache();
  for (CView& child : Children()) child.PaintSubtree({bounds.left, bounds.top}, screen, visitAll);
}

void CView::PaintCache() {
  dirty_ = false;
  const bool showsImage = imageVisible_ && image_;
  const bool blank = background_ == 0 && !showsImage && !(element_ && element_->HasContent()) && !preserveContent_;
  if (blank && !cache_) return;

  const bool opaque = opaque_ || kit::AlphaOf(background_) == kit::kOpaque ||
                      (showsImage && image_.Opaque() && scale_ >= 1 && ImageFillsView());
  if (blank) {
    cache_ = {};
  } else if (!cache_ || (cache_.Opaque() != opaque && !preserveContent_)) {
    cache_ = kit::Bitmap::Allocate(width_, height_, opaque);
  } else if (!preserveContent_) {
    cache_.Erase(0);
  }

  if (cache_) {
    kit::Canvas canvas(cache_);
    if (scale_ != 1) canvas.Scale(scale_, scale_);
    if (background_ != 0) canvas.DrawPaint({.color = background_});
    if (showsImage) {
      const kit::Rect area = ImageArea(image_, {cache_.Bounds().Width(), cache_.Bounds().Height()});
      canvas.DrawBitmapRect(image_, image_.Bounds(), area, {.antiAlias = true});
    }
    if (element_) element_->Draw(canvas);
  }
  InvalidateBounds();
  InvalidateSnapshotChain();
}

void CView::ReleaseCache() {
  if (cache_) dirty_ = true;
  cache_ = snapshot_ = {};
  for (CView& child : Children()) child.ReleaseCache();
}

void CView::Compose(kit::Canvas& canvas, const kit::PixelRect& dirty) {
  bool groundPending = true;
  const ComposePass pass{
      .canvas = canvas, .whole = GetBounds(), .dirty = dirty, .groundPending = &groundPending, .ground = dirty};
  ComposeSubtree(pass);
  pass.LayGround();
}

void CView::ComposeSubtree(ComposePass pass) {
  if (!visible_) return;
  const kit::PixelPoint offset = OffsetInParent();
  pass.at = {pass.at.x + offset.x, pass.at.y + offset.y};
  if (!pass.rotated && !Extent().Moved(pass.at.x, pass.at.y).Intersects(pass.dirty)) return;
  const auto bounds = kit::PixelRect::At(pass.at.x, pass.at.y, width_, height_);
  if (!bounds.Intersects(pass.whole)) return;
  // One that a clip hides blurs nothing, since the screen does not widen its redraw for it.
  if (blurBehind_ && !pass.intoSnapshot && !GetCoveredArea().Empty()) {
    pass.LayGround();
    BoxBlurBitmap(CScreen::GetInstance().Pixels());
  }
  pass.alpha = Faded(alpha_, pass.alpha);

  std::optional<kit::Canvas::Saved> saved;
  if (clipChildren_ || rotation_ != 0) saved.emplace(pass.canvas);
  if (clipChildren_) {
    pass.canvas.ClipRect(kit::ToRect(bounds));
    if (!pass.rotated) pass.dirty = pass.dirty.Intersection(bounds);
  }
  if (rotation_ != 0) {
    pass.canvas.Rotate(static_cast<float>(rotation_), ToPoint(pass.at.x + pivot_.x, pass.at.y + pivot_.y));
    pass.rotated = true;
  }

  if (!snapshotMode_) return ComposeContents(pass);
  if (!snapshot_) BuildSnapshot();
  if (!snapshot_) return;
  pass.LayGround();
  pass.canvas.DrawBitmap(snapshot_, ToPoint(pass.at.x, pass.at.y),
                         {.color = kit::WithAlpha(0, pass.alpha), .antiAlias = pass.rotated});
}

bool CView::Hides(const ComposePass& pass) const {
  if (!visible_ || !cache_ || !cache_.Opaque() || alpha_ != kit::kOpaque || rotation_ != 0 || colorMatrix_)
    return false;
  const kit::PixelPoint offset = OffsetInParent();
  const auto bounds = kit::PixelRect::At(pass.at.x + offset.x, pass.at.y + offset.y, width_, height_);
  return bounds.Intersection(pass.dirty) == pass.dirty;
}

void CView::ComposeContents(const ComposePass& pass) {
  // Pages stay stacked, and all that lies behind an opaque one can be left out.
  CView* first = pass.rotated || pass.alpha != kit::kOpaque ? nullptr : lastChild_;
  while (first && !first->Hides(pass)) first = first->prevSibling_;
  if (first) pass.LayGround(pass.dirty == pass.ground);

  if (!first && cache_) {
    pass.LayGround();
    kit::Paint paint{.color = kit::WithAlpha(0, pass.alpha), .antiAlias = pass.rotated};
    if (colorMatrix_) paint.colorMatrix = *colorMatrix_;
    pass.canvas.DrawBitmap(cache_, ToPoint(pass.at.x, pass.at.y), paint);
  }
  for (CView& child : ChildRange{first ? first : firstChild_}) child.ComposeSubtree(pass);
}

void CView::BuildSnapshot() {
  snapshot_ = kit::Bitmap::Allocate(width_, height_);
  if (!snapshot_) return;
  kit::Canvas canvas(snapshot_);
  ComposeContents({.canvas = canvas, .whole = snapshot_.Bounds(), .dirty = snapshot_.Bounds(), .intoSnapshot = true});
}

}  // namespace ui
