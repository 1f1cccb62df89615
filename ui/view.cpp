// A view's place in the tree, and the events that pass through it.
#include "ui/view.h"

#include "platform/algorithm.h"
#include "ui/element.h"

namespace ui {

CView::CView() = default;

CView::~CView() {
  DropWatchers();
  // The element goes while the child views that it refers to are still there.
  element_.reset();
  layout_.reset();
  while (CView* child = lastChild_) {
    Unlink(*child);
    child->parent_ = nullptr;
    child->Release();
  }
}

void CView::Release() {
  if (--refCount_ == 0) delete this;
}

CView& CView::Create(CView& parent) {
  CView& view = parent.AddChild(*new CView);
  view.foreground_ = parent.foreground_;
  return view;
}

void CView::Link(CView& child, CView* next) {
  child.nextSibling_ = next;
  child.prevSibling_ = std::exchange(next ? next->prevSibling_ : lastChild_, &child);
  (child.prevSibling_ ? child.prevSibling_->nextSibling_ : firstChild_) = &child;
}

void CView::Unlink(CView& child) {
  (child.prevSibling_ ? child.prevSibling_->nextSibling_ : firstChild_) = child.nextSibling_;
  (child.nextSibling_ ? child.nextSibling_->prevSibling_ : lastChild_) = child.prevSibling_;
  child.prevSibling_ = child.nextSibling_ = nullptr;
}

CView& CView::AddChild(CView& child) {
  child.AddRef();
  if (child.parent_) child.parent_->RemoveChild(child);
  Link(child, nullptr);
  child.parent_ = this;
  if (contentOrigin_ && !child.origin_ && !child.ignoreContentOrigin_) child.SetOrigin(contentOrigin_);
  child.OnCoveredAreaChanged();
  return child;
}

void CView::NotifyChildAdded(CView& child) {
  if (!layout_) return;
  layout_->OnChildAdded(*this, child);
  RunLayout();
}

void CView::RemoveChild(CView& child) {
  if (child.parent_ != this) return;
  child.OnCoveredAreaChanged();
  Unlink(child);
  child.parent_ = nullptr;
  child.origin_ = nullptr;
  if (layout_) layout_->OnChildRemoved(*this, child);
  child.Release();
  OnChildGeometryChanged(true);
}

void CView::MoveChildBefore(CView& child, CView* next) {
  if (child.parent_ != this || next == &child || next == child.nextSibling_) return;
  Unlink(child);
  Link(child, next);
  child.OnCoveredAreaChanged();
}

void CView::BringToFront() {
  if (parent_) parent_->MoveChildToFront(*this);
  NotifyObservers(Change::Raised);
}

void CView::SendToBack() {
  if (parent_) parent_->MoveChildToBack(*this);
}

void CViewLayout::ApplyItemOrder(CView& host) {
  if (items_.empty()) return;
  CView* next = nullptr;
  for (auto item = items_.rbegin(); item != items_.rend(); next = *item++) host.MoveChildBefore(**item, next);
  host.Relayout();
}

bool CView::IsInside(const CView& ancestor) const {
  const CView* view = this;
  while (view && view != &ancestor) view = view->parent_;
  return view != nullptr;
}

CElement* CView::NearestElement() const {
  const CView* owner = element_ ? this : GetElementAncestor();
  return owner ? owner->GetElement() : nullptr;
}

CView* CView::GetElementAncestor() const {
  CView* view = parent_;
  while (view && !view->element_) view = view->parent_;
  return view;
}

CView* CView::GetClipAncestor() const {
  CView* view = parent_;
  while (view && !view->clipChildren_ && view->parent_) view = view->parent_;
  return view;
}

CView* CView::FindViewById(uint32_t id) {
  if (id_ == id) return this;
  for (CView& child : Children()) {
    if (CView* found = child.FindViewById(id)) return found;
  }
  return nullptr;
}

CView* CView::FindFocusable(CView* start, Direction way, bool resume) {
  for (CView* view = start; view; view = view->GetSibling(way)) {
    if (!view->visible_) continue;
    if (view->element_ && view->interactive_ && view->enabled_) return view;
    if (CView* found = resume ? FindFocusable(view->GetActiveChild(), way) : nullptr) return found;
    if (CView* found = FindFocusable(view->GetEndChild(way), way, resume)) return found;
  }
  return nullptr;
}

CView* CView::GetActiveChild() const {
  return activeChild_ && activeChild_ != this && activeChild_->IsInside(*this) ? activeChild_.get() : nullptr;
}

CView* CView::FindActiveLeaf() const {
  CView* leaf = GetActiveChild();
  while (CView* deeper = leaf ? leaf->GetActiveChild() : nullptr) leaf = deeper;
  return leaf;
}

void CView::MarkActiveLeaf(bool on) {
  if (!activeLeaf_) return;
  activeLeaf_->inActivePath_ = on;
  if (CElement* element = activeLeaf_->GetElement()) element->OnActivePathChanged();
}

void CView::UpdateActivePath() {
  if (!tracksActivePath_) return;
  MarkActiveLeaf(false);
  activeLeaf_ = FindActiveLeaf();
  MarkActiveLeaf(true);
}

namespace {

template <typename... Parameters, typename... Args>
void Tell(CElement* element, void (CElement::*handler)(Parameters...), const Args&... args) {
  if (element) (element->*handler)(args...);
}

}  // namespace

void CView::OnPointerDown(const PointerEvent& event) { Tell(NearestElement(), &CElement::OnPointerDown, event); }
void CView::OnPointerUp(const PointerEvent& event) { Tell(NearestElement(), &CElement::OnPointerUp, event); }
void CView::OnPointerUpOutside(const PointerEvent& event) {
  Tell(NearestElement(), &CElement::OnPointerUpOutside, event);
}
void CView::OnPointerEnter(const PointerEvent& event) { Tell(NearestElement(), &CElement::OnPointerEnter, event); }
void CView::OnPointerLeave(const PointerEvent& event) { Tell(NearestElement(), &CElement::OnPointerLeave, event); }
void CView::OnPointerMove(const PointerEvent& event) { Tell(GetElement(), &CElement::OnPointerMove, event); }
void CView::OnClick(const PointerEvent& event) { Tell(GetElement(), &CElement::OnClick, event); }
void CView::OnDoubleClick(const PointerEvent& event) { Tell(GetElement(), &CElement::OnDoubleClick, event); }
void CView::OnFocusIn() { Tell(GetElement(), &CElement::OnFocusIn); }
void CView::OnFocusOut() { Tell(GetElement(), &CElement::OnFocusOut); }
void CView::OnTimer() { Tell(GetElement(), &CElement::OnTimer); }
void CView::HandleEvent(ViewEvent event) { Tell(GetElement(), &CElement::HandleEvent, event); }

bool CView::HandleAction(Action action) { return element_ && element_->HandleAction(action); }

bool CView::OfferToAncestors(Action action) {
  const ViewPin pin(this);
  for (CView* view = parent_; view && pin.InPlace(); view = view->parent_) {
    if (view->HandleAction(action)) return true;
  }
  return false;
}

void CView::BubbleEvent(ViewEvent event) {
  if (CView* ancestor = GetElementAncestor()) ancestor->HandleEvent(event);
}

void CView::BroadcastEvent(ViewEvent event) {
  const Ref self(this);
  HandleEvent(event);
  for (Ref child(firstChild_); child; child = Ref(child->nextSibling_)) child->BroadcastEvent(event);
}

void CView::AddObserver(CDelegate& observer, Change mask) {
  std::erase_if(observers_, [](const Observer& entry) { return !entry.delegate; });
  observers_.push_back({&observer, mask});
}

void CView::NotifyObservers(Change change) {
  for (const Observer& observer : observers_) {
    const bool wanted = (static_cast<uint32_t>(observer.mask) & static_cast<uint32_t>(change)) != 0;
    if (wanted && observer.delegate) observer.delegate->Post();
  }
}

}  // namespace ui
