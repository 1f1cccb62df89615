// Views: the retained tree of what the screen shows, with geometry, colours, images, layouts and focus.
#pragma once

#include <memory>
#include <string_view>

#include "platform/bytes.h"
#include "ui/images/image_id.h"
#include "ui/input.h"
#include "ui/kit/paint.h"
#include "ui/motion/delegate.h"
#include "ui/view_layout.h"

namespace ui {

class CElement;
namespace kit {
class Canvas;
}
using kit::Color;

/// What observers are told. One hears of every change that shares a bit with its mask, so the last two also reach
/// the observers of `X` or `Y` and of `Dirty`, and the other way round.
enum class Change : uint32_t { X = 1, Y = 2, Width = 4, Height = 8, Size = 12, Dirty = 16, Raised = 17, LaidOut = 18 };

enum class Align { Start = 0, Center = 1, End = 2, None = 3 };

/// Which way a walk over siblings goes.
enum class Direction { Backward, Forward };

/// A node of the retained tree. It owns its children, its element and its layout, and keeps the pixels that it drew
/// last. Children lie back to front. A position is relative to the origin, which is the parent unless set otherwise.
class CView : public Watched {
 public:
  /// A new front-most child, which `parent` owns. The parent's layout is not told.
  static CView& Create(CView& parent);
  static Ref<CView> CreateDetached() { return Ref(new CView); }
  void AddRef() { ++refCount_; }
  void Release();

  // The tree.
  CView* GetParent() const { return parent_; }
  CView* GetFirstChild() const { return firstChild_; }
  CView* GetLastChild() const { return lastChild_; }
  CView* GetNextSibling() const { return nextSibling_; }
  CView* GetPrevSibling() const { return prevSibling_; }
  /// The child at which a walk in that direction starts, and the sibling to which it goes on.
  CView* GetEndChild(Direction way) const { return way == Direction::Forward ? firstChild_ : lastChild_; }
  CView* GetSibling(Direction way) const { return way == Direction::Forward ? nextSibling_ : prevSibling_; }
  /// For a range `for` that leaves the order alone.
  struct ChildRange;
  ChildRange Children() const;
  bool IsInside(const CView& ancestor) const;
  /// The nearest ancestor that has an element.
  CView* GetElementAncestor() const;
  /// The nearest ancestor that clips its children, else the root.
  CView* GetClipAncestor() const;
  CView* FindViewById(uint32_t id);

  CView& AddChild(CView& child);
  void NotifyChildAdded(CView& child);
  /// Destroys the child unless something else holds it.
  void RemoveChild(CView& child);
  void MoveChildToFront(CView& child) { MoveChildBefore(child, nullptr); }
  void MoveChildToBack(CView& child) { MoveChildBefore(child, firstChild_); }
  /// A null `next` is the front.
  void MoveChildBefore(CView& child, CView* next);
  void BringToFront();
  void SendToBack();

  CElement* GetElement() const { return element_.get(); }
  uint32_t GetId() const { return id_; }
  void SetId(uint32_t id) { id_ = id; }

  // Geometry. The setters tell the element and the observers even of an unchanged value.
  int GetX() const { return position_.x; }
  int GetY() const { return position_.y; }
  int GetWidth() const { return width_; }
  int GetHeight() const { return height_; }
  void SetX(int x);
  void SetY(int y);
  void SetWidth(int width);
  void SetHeight(int height);
  void SetPosition(int x, int y);
  void SetSize(int width, int height);
  /// On the screen.
  kit::PixelRect GetBounds() const;
  int GetAbsoluteX() const { return GetBounds().left; }
  int GetAbsoluteY() const { return GetBounds().top; }
  bool HitTest(kit::PixelPoint at) const { return GetBounds().Contains(at); }
  /// The front-most view at a screen point. With `inputOnly`, descendants that take no input are seen through.
  CView* HitTestChild(kit::PixelPoint at, bool inputOnly);

  void SetOrigin(CView* origin);
  /// The origin of the children that are added from now on, unless they ignore it.
  void SetContentOrigin(CView* origin) { contentOrigin_ = origin; }
  void SetIgnoreContentOrigin(bool on) { ignoreContentOrigin_ = on; }

  Align GetHorizontalAlign() const { return horizontalAlign_; }
  void SetHorizontalAlign(Align align);
  void SetVerticalAlign(Align align);
  int GetHorizontalMargin() const { return margin_.x; }
  int GetVerticalMargin() const { return margin_.y; }
  void SetHorizontalMargin(int margin) { margin_.x = margin; }
  void SetVerticalMargin(int margin) { margin_.y = margin; }

  // A view that sizes itself follows its visible children, or its text.
  bool GetAutoSize() const { return autoSize_; }
  bool GetAutoWidth() const { return autoWidth_; }
  bool GetAutoHeight() const { return autoHeight_; }
  void SetAutoSize(bool on) { autoSize_ = on; }
  void SetAutoWidth(bool on) { autoWidth_ = on; }
  void SetAutoHeight(bool on) { autoHeight_ = on; }
  /// Added to the width that the children need.
  void SetLeftPad(int pad) { leftPad_ = pad; }
  void SetRightPad(int pad) { rightPad_ = pad; }
  void FitToChildren();
  /// The view moves back into its clip ancestor whenever its size is set.
  void SetKeepInsideClip(bool on) { keepInsideClip_ = on; }
  void KeepInsideClipAncestor();

  CViewLayout* GetLayout() const { return layout_.get(); }
  template <typename Layout>
  Layout& SetLayout(std::unique_ptr<Layout> layout) {
    layout_ = std::move(layout);
    RunLayout();
    return static_cast<Layout&>(*layout_);
  }
  void Relayout();
  /// While one lives, children that come, go or change lay the view out once, when it ends, and not after each of
  /// them, so that a list of n rows is built in n steps and not in n squared.
  class LayoutBatch {
   public:
    explicit LayoutBatch(CView* view);
    LayoutBatch(const LayoutBatch&) = delete;
    LayoutBatch& operator=(const LayoutBatch&) = delete;
    ~LayoutBatch();

   private:
    CView* view_ = nullptr;
  };
  /// Layouts leave a pinned view where it is.
  bool GetPinned() const { return pinned_; }
  void SetPinned(bool on) { pinned_ = on; }

  // Looks.
  bool GetVisible() const { return visible_; }
  void SetVisible(bool on);
  uint8_t GetAlpha() const { return alpha_; }
  void SetAlpha(uint8_t alpha);
  uint8_t GetEffectiveAlpha() const;
  int GetRotation() const { return rotation_; }
  /// Clockwise about the pivot, children included.
  void SetRotation(int degrees);
  void SetPivot(kit::PixelPoint pivot);
  Color GetBackgroundColor() const { return background_; }
  Color GetForegroundColor() const { return foreground_; }
  void SetBackgroundColor(Color color);
  void SetForegroundColor(Color color);
  bool GetClipChildren() const { return clipChildren_; }
  void SetClipChildren(bool on);
  /// The parts of a frame that its element draws. A padded text has a halo.
  bool GetDrawFill() const { return drawFill_; }
  bool GetDrawBorder() const { return drawBorder_; }
  bool GetPadded() const { return padded_; }
  void SetDrawFill(bool on) { SetDrawnPart(drawFill_, on); }
  void SetDrawBorder(bool on) { SetDrawnPart(drawBorder_, on); }
  void SetPadded(bool on) { SetDrawnPart(padded_, on); }
  /// A view draws only once this is set, as the setters of what it draws also do.
  void SetDrawable(bool on) { drawable_ = on; }
  void SetOpaque(bool on) { opaque_ = on; }
  /// New drawing goes over the old pixels.
  void SetPreserveContent(bool on) { preserveContent_ = on; }
  void SetScale(float scale);
  /// How far around the view the screen is redrawn with it.
  void SetGlowSize(int size);
  kit::BlurStyle GetGlowStyle() const { return glowStyle_; }
  void SetGlowStyle(kit::BlurStyle style) { glowStyle_ = style; }
  /// Blurs all of the screen that lies behind the view.
  void SetBlurBehind(bool on);
  /// Null turns the filter off.
  void SetColorMatrix(const kit::ColorMatrix* matrix);
  /// Keeps the whole subtree as one picture, which is cheap to move and fade.
  void SetSnapshotMode(bool on);

  // The image is stretched to the view, unless it keeps its shape: then it is as large as fits, in the middle from top
  // to bottom and placed across by `align`. A screen of another shape than the design would distort an icon.
  const kit::Bitmap& GetImage() const { return image_; }
  Align GetImageShape() const { return imageShape_; }
  void SetImageKeepsShape(Align align);
  /// Where the image is drawn in a view of this size.
  kit::Rect ImageArea(const kit::Bitmap& image, kit::PixelPoint size) const;
  /// No part of the view is left beside the image.
  bool ImageFillsView() const;
  bool GetImageVisible() const { return imageVisible_; }
  void SetImageVisible(bool on) { SetDrawnPart(imageVisible_, on); }
  void SetImage(const kit::Bitmap& image);
  void SetImageFromFirmware(const EFI_GUID& file, uint16_t index);
  /// Sets the image and makes it visible.
  void ShowImage(const ImageId& id);

  // Drawing.
  /// The view draws again in the next paint phase.
  void Invalidate();
  /// The screen is composed again where the view and its descendants lie.
  void InvalidateBounds();
  bool IsDirty() const { return dirty_; }
  const kit::Bitmap& GetCacheSurface() const { return cache_; }
  /// To write into directly; empty when memory is out.
  std::span<uint32_t> GetPixelBuffer();
  /// What the view and its descendants may cover on the screen; empty while it is not shown.
  kit::PixelRect GetCoveredArea() const;
  /// The two passes, which the screen runs on its root.
  void Paint();
  /// Composes `dirty` over black, which is laid only where a view may let it show through.
  void Compose(kit::Canvas& canvas, const kit::PixelRect& dirty);

  // Input.
  /// Can take the focus.
  bool GetInteractive() const { return interactive_; }
  void SetInteractive(bool on) { interactive_ = on; }
  bool GetEnabled() const { return enabled_; }
  void SetEnabled(bool on) { enabled_ = on; }
  /// Can be hit by the pointer.
  bool GetInputEnabled() const { return inputEnabled_; }
  void SetInputEnabled(bool on) { inputEnabled_ = on; }
  bool GetPassKeysToNext() const { return passKeysToNext_; }
  void SetPassKeysToNext(bool on) { passKeysToNext_ = on; }

  /// The first focusable view in `start` and the siblings after it. Inside each, the active child comes first when
  /// `resume` is set; otherwise the search goes in from the end that `way` meets first.
  static CView* FindFocusable(CView* start, Direction way, bool resume = true);
  static CView* FindNextFocusable(CView* start) { return FindFocusable(start, Direction::Forward); }
  /// The descendant through which the focus came last. It need not be a direct child.
  CView* GetActiveChild() const;
  void SetActiveChild(CView* child) { activeChild_ = child; }
  /// The end of the chain of active children; null when there is no active child.
  CView* FindActiveLeaf() const;
  void SetTracksActivePath(bool on) { tracksActivePath_ = on; }
  bool GetInActivePath() const { return inActivePath_; }
  void UpdateActivePath();

  // These reach the element. Without one, presses, releases and hovering go to the parent.
  void OnPointerDown(const PointerEvent& event);
  void OnPointerUp(const PointerEvent& event);
  void OnPointerUpOutside(const PointerEvent& event);
  void OnPointerEnter(const PointerEvent& event);
  void OnPointerLeave(const PointerEvent& event);
  void OnPointerMove(const PointerEvent& event);
  void OnClick(const PointerEvent& event);
  void OnDoubleClick(const PointerEvent& event);
  void OnFocusIn();
  void OnFocusOut();
  void OnTimer();
  bool HandleAction(Action action);
  /// Offers the action to each ancestor in turn until one uses it.
  bool OfferToAncestors(Action action);
  void HandleEvent(ViewEvent event);
  /// To the nearest ancestor that has an element.
  void BubbleEvent(ViewEvent event);
  void BroadcastEvent(ViewEvent event);

  /// The observer is posted, so it runs later in the turn. It may die first.
  void AddObserver(CDelegate& observer, Change mask);
  void NotifyObservers(Change change);

 private:
  friend CElement;
  struct Observer {
    Weak<CDelegate> delegate;
    Change mask;
  };
  struct ComposePass;

  CView();
  ~CView();

  void Link(CView& child, CView* next);
  void Unlink(CView& child);
  CElement* NearestElement() const;
  void MarkActiveLeaf(bool on);

  kit::PixelPoint OffsetInParent() const;
  void Move(int& coordinate, int value, Change change, void (CElement::*tell)());
  void Resize(int& length, int value, Change change, void (CElement::*tell)());
  void Realign();
  void RunLayout();
  void OnChildGeometryChanged(bool relayout);

  /// Redraws the screen where the view was and where it is after `change`.
  template <typename Function>
  void ChangeCoveredArea(Function change) {
    InvalidateBounds();
    change();
    OnCoveredAreaChanged();
  }
  void OnCoveredAreaChanged();
  kit::PixelRect Extent() const;
  kit::PixelRect Transformed(const kit::PixelRect& area) const;
  void SetDrawnPart(bool& part, bool on);
  void RequestPaint();
  void PaintSubtree(kit::PixelPoint parentAt, const kit::PixelRect& screen, bool visitAll);
  void PaintCache();
  void ReleaseCache();
  void InvalidateSnapshotChain();
  void BuildSnapshot();
  void ComposeSubtree(ComposePass pass);
  void ComposeContents(const ComposePass& pass);
  bool Hides(const ComposePass& pass) const;

  int refCount_ = 0;
  uint32_t id_ = 0;
  CView *parent_ = nullptr, *firstChild_ = nullptr, *lastChild_ = nullptr;
  CView *nextSibling_ = nullptr, *prevSibling_ = nullptr;
  std::unique_ptr<CElement> element_;
  std::unique_ptr<CViewLayout> layout_;
  std::vector<Observer> observers_;

  kit::PixelPoint position_, pivot_, margin_;
  int width_ = 0, height_ = 0, leftPad_ = 0, rightPad_ = 0;
  Weak<CView> origin_, contentOrigin_;
  Align horizontalAlign_ = Align::None, verticalAlign_ = Align::None;
  bool ignoreContentOrigin_ = false, isOrigin_ = false;
  bool autoSize_ = false, autoWidth_ = false, autoHeight_ = false, keepInsideClip_ = false, pinned_ = false;
  bool layingOut_ = false, childMoved_ = false, resizing_ = false;

  Color background_ = 0, foreground_ = 0;
  uint8_t alpha_ = kit::kOpaque;
  int rotation_ = 0, glowSize_ = 0;
  float scale_ = 1;
  kit::BlurStyle glowStyle_ = kit::BlurStyle::Normal;
  std::unique_ptr<kit::ColorMatrix> colorMatrix_;
  kit::Bitmap image_, cache_, snapshot_;
  Align imageShape_ = Align::None;
  bool visible_ = true, clipChildren_ = false, drawFill_ = true, drawBorder_ = true, padded_ = false;
  bool drawable_ = false, opaque_ = false, preserveContent_ = false, imageVisible_ = false;
  bool blurBehind_ = false, snapshotMode_ = false;

  bool dirty_ = false;
  /// The paint pass has work in this subtree; it must look at all of it, which has moved; it found it out of sight.
  bool paintPending_ = false, moved_ = false, culled_ = false;
  /// What the subtree covers, from this view's corner.
  mutable std::optional<kit::PixelRect> extent_;

  Weak<CView> activeChild_, activeLeaf_;
  bool interactive_ = false, enabled_ = false, inputEnabled_ = false, passKeysToNext_ = false;
  bool tracksActivePath_ = false, inActivePath_ = false;
};

struct CView::ChildRange {
  CView* at;

  ChildRange begin() const { return *this; }
  ChildRange end() const { return {nullptr}; }
  CView& operator*() const { return *at; }
  void operator++() { at = at->GetNextSibling(); }
  bool operator==(const ChildRange&) const = default;
};

inline CView::ChildRange CView::Children() const { return {firstChild_}; }

/// Keeps a view and its ancestors, and so their elements, alive while a handler runs that may take them off the tree.
class [[nodiscard]] ViewPin {
 public:
  explicit ViewPin(CView* view) {
    for (; view; view = view->GetParent()) chain_.emplace_back(view);
  }

  /// Whether the view still hangs where it did.
  bool InPlace() const { return !chain_.empty() && chain_.front()->IsInside(*chain_.back()); }

 private:
  std::vector<Ref<CView>> chain_;
};

}  // namespace ui
