#include "ui/containers/drag_layout.h"

#include "platform/algorithm.h"
#include "ui/application.h"
#include "ui/controls/control.h"

namespace ui {
namespace {

kit::PixelRect AreaOf(const CView& view) {
  return kit::PixelRect::At(view.GetX(), view.GetY(), view.GetWidth(), view.GetHeight());
}

/// A rectangle, seen along one axis.
struct Span {
  Span(const kit::PixelRect& area, bool vertical)
      : start(vertical ? area.top : area.left), length(vertical ? area.Height() : area.Width()) {}

  int Middle() const { return start + length / 2; }

  int start, length;
};

/// Whether something dragged has left half of its home, toward `other`, and has reached the middle of that.
bool Overtakes(Span dragged, Span home, Span other) {
  if (other.start > home.start)
    return dragged.start >= home.Middle() && dragged.start + dragged.length >= other.Middle();
  return dragged.Middle() <= home.start && dragged.start <= other.Middle();
}

}  // namespace

void SetDraggable(CView& view, bool on) {
  view.SetPinned(on);
  if (CControl* control = ControlOf(&view)) control->SetTracking(on ? Tracking::Drag : Tracking::None);
}

bool IsBeingDragged(const CView& view) {
  const CControl* control = ControlOf(&view);
  return control && control->IsDragging();
}

void CDragLayout::OnChildAdded(CView& host, CView& child) {
  host_ = &host;
  AddItem(child);
  SetDraggable(child, draggable_);
  child.AddObserver(onItemMoved_, Change::Raised);
  child.AddObserver(onItemMoved_, Change::Y);
}

void CDragLayout::OnChildRemoved(CView& host, CView& child) {
  CViewLayout::OnChildRemoved(host, child);
  SetDraggable(child, false);
  if (dragged_ == &child) dragged_ = nullptr;
}

void CDragLayout::Layout(CView& host) {
  slots_.clear();
  for (CView* item : Items()) {
    if (item->GetVisible()) slots_.push_back({item, AreaOf(*item)});
  }
  Arrange(host, slots_);
  for (const Slot& slot : slots_) {
    ConfineToHost(*slot.item);
    if (slot.item != dragged_ && AreaOf(*slot.item) != slot.area) slot.item->SetPosition(slot.area.left, slot.area.top);
  }
}

void CDragLayout::ConfineToHost(CView& item) const {
  CControl* control = ControlOf(&item);
  if (!control) return;
  const kit::PixelPoint first = Margin();
  // Of an item larger than the room, the leading edge stays inside.
  const kit::PixelPoint last{std::max(first.x, host_->GetWidth() - first.x - item.GetWidth()),
                             std::max(first.y, host_->GetHeight() - first.y - item.GetHeight())};
  control->DragTracker().axes = DragAxes();
  control->DragTracker().limits = {first, last};
}

CView* CDragLayout::FindDisplaced() const {
  const Slot* home = FindBy(slots_, &Slot::item, dragged_.get());
  if (!home) return nullptr;
  const kit::PixelRect at = AreaOf(*dragged_);
  const bool vertical = DragAxes() == Axes::Vertical;
  const kit::PixelPoint middle{Span(at, false).Middle(), Span(at, true).Middle()};

  const Slot* displaced = FindIf(slots_, [&](const Slot& other) {
    const bool inOtherRow = DragAxes() == Axes::Both && other.area.top != home->area.top;
    if (inOtherRow) return other.area.Contains(middle);
    return std::abs(&other - home) == 1 && Overtakes({at, vertical}, {home->area, vertical}, {other.area, vertical});
  });
  return displaced ? displaced->item : nullptr;
}

void CDragLayout::FollowDrag() {
  CView* const* held = FindIf(Items(), [](const CView* item) { return IsBeingDragged(*item); });
  if (!held) return;
  dragged_ = *held;

  // One move may pass many items, but none of them twice.
  std::vector<CView*> passed;
  for (CView* other = FindDisplaced(); other && !Contains(passed, other); other = FindDisplaced()) {
    passed.push_back(other);
    std::swap(Items()[*IndexOf(Items(), other)], Items()[*IndexOf(Items(), dragged_.get())]);
    host_->Relayout();
  }
  if (onDrag) onDrag();
}

bool CDragLayout::Drop() {
  if (!dragged_) return false;
  dragged_ = nullptr;
  Settle();
  return true;
}

void CDragLayout::AllowDragging(bool allowed) {
  draggable_ = allowed;
  for (CView* item : Items()) SetDraggable(*item, allowed);
}

bool CDragLayout::MoveItem(CView& item, Direction way) {
  std::vector<CView*>& items = Items();
  const auto at = IndexOf(items, &item);
  if (!at || !host_) return false;
  const bool forward = way == Direction::Forward;
  for (size_t other = *at; forward ? other + 1 < items.size() : other > 0;) {
    other = forward ? other + 1 : other - 1;
    if (!items[other]->GetVisible()) continue;
    std::swap(items[*at], items[other]);
    host_->Relayout();
    Settle();
    return true;
  }
  return false;
}

void CDragLayout::Settle() {
  ApplyItemOrder(*host_);
  std::vector<CView*> focusOrder;
  for (CView* item : Items()) {
    CView* inner = item->GetInteractive() ? nullptr : CView::FindNextFocusable(item->GetFirstChild());
    focusOrder.push_back(inner ? inner : item);
  }
  App().FocusChain().Reorder(focusOrder);
}

void CDragFlowLayout::Arrange(CView& host, std::span<Slot> slots) {
  kit::PixelPoint next = inset;
  int rowHeight = 0;
  for (auto& [item, area] : slots) {
    if (next.x + area.Width() + spacing.x > host.GetWidth()) {
      next = {inset.x, next.y + std::exchange(rowHeight, 0) + spacing.y};
    }
    area = kit::PixelRect::At(next.x, next.y, area.Width(), area.Height());
    rowHeight = std::max(rowHeight, area.Height());
    next.x = area.right + spacing.x;
  }
}

void CDragLinearLayout::Arrange(CView& host, std::span<Slot> slots) {
  const bool vertical = axis == Axes::Vertical;
  int next = startOffset;
  for (auto& [item, area] : slots) {
    const Span span(area, vertical);
    area = vertical ? area.Moved(0, next - span.start) : area.Moved(next - span.start, 0);
    next += span.length + spacing;
  }
  const int length = slots.empty() ? 0 : next - spacing + startOffset;
  vertical ? host.SetHeight(length) : host.SetWidth(length);
}

}  // namespace ui
