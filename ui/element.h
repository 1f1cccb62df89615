// Elements, the behaviour behind views, and the class information by which the tree finds one of a kind.
#pragma once

#include "ui/kit/canvas.h"
#include "ui/view.h"

namespace ui {

class CControl;

/// Stands for a class of elements that others look for in the tree.
struct ClassInfo {
  const char* name;
};

/// The behaviour behind a view. An element makes its view, and the view then owns it: make one with `Make`.
class CElement : public Watched {
 public:
  explicit CElement(CView& parent);
  virtual ~CElement() = default;

  CView& GetView() const { return view_; }
  /// For a function that goes on after a callback which may destroy this element.
  ViewPin KeepAlive() const { return ViewPin(&view_); }

  virtual const ClassInfo* GetClassInfo() const { return nullptr; }
  bool IsClass(const ClassInfo& info) const { return GetClassInfo() == &info; }
  virtual CControl* AsControl() { return nullptr; }

  /// Whether `Draw` would draw anything. A view with nothing to show keeps no pixels.
  virtual bool HasContent() const { return false; }
  virtual void Draw(kit::Canvas&) {}

  // These go on to the parent view unless they are overridden.
  virtual void OnPointerDown(const PointerEvent& event);
  virtual void OnPointerUp(const PointerEvent& event);
  /// Sent to the focused view when a press on another one ends.
  virtual void OnPointerUpOutside(const PointerEvent& event);
  virtual void OnClick(const PointerEvent& event);
  virtual void OnDoubleClick(const PointerEvent& event);
  /// Repeated on every move over the view.
  virtual void OnPointerEnter(const PointerEvent& event);
  virtual void OnPointerLeave(const PointerEvent& event);

  /// A move while the view is pressed.
  virtual void OnPointerMove(const PointerEvent&) {}
  /// The wheel turned over the view, by notches toward the end (or the start when negative). True when it was used;
  /// otherwise it goes to the elements around, and at last to the focus as Up or Down.
  virtual bool OnWheel(int) { return false; }
  /// True when the action was used.
  virtual bool HandleAction(Action) { return false; }
  virtual void HandleEvent(ViewEvent) {}
  virtual void OnFocusIn() {}
  virtual void OnFocusOut() {}
  virtual void OnActivePathChanged() {}
  virtual void OnTimer() {}

  // Called by the view's setters, also for an unchanged value.
  virtual void OnXChanged() {}
  virtual void OnYChanged() {}
  virtual void OnWidthChanged() {}
  virtual void OnHeightChanged() {}

 private:
  CView& view_;
};

/// Makes an element under `parent`, which owns it, and lets the parent's layout place it.
template <typename Element, typename... Args>
Element& Make(CView& parent, Args&&... args) {
  auto* element = new Element(parent, std::forward<Args>(args)...);
  parent.NotifyChildAdded(element->GetView());
  return *element;
}

/// The view's element when it is of the class that has `Element::kClass`, else null.
template <typename Element>
Element* ElementAs(const CView* view) {
  CElement* element = view ? view->GetElement() : nullptr;
  return element && element->IsClass(Element::kClass) ? static_cast<Element*>(element) : nullptr;
}

}  // namespace ui
