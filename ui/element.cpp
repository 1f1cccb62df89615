#include "ui/element.h"

namespace ui {
namespace {

void PassUp(const CView& view, void (CView::*handler)(const PointerEvent&), const PointerEvent& event) {
  if (CView* parent = view.GetParent()) (parent->*handler)(event);
}

}  // namespace

CElement::CElement(CView& parent) : view_(CView::Create(parent)) { view_.element_.reset(this); }

void CElement::OnPointerDown(const PointerEvent& event) { PassUp(view_, &CView::OnPointerDown, event); }
void CElement::OnPointerUp(const PointerEvent& event) { PassUp(view_, &CView::OnPointerUp, event); }
void CElement::OnPointerUpOutside(const PointerEvent& event) { PassUp(view_, &CView::OnPointerUpOutside, event); }
void CElement::OnClick(const PointerEvent& event) { PassUp(view_, &CView::OnClick, event); }
void CElement::OnDoubleClick(const PointerEvent& event) { PassUp(view_, &CView::OnDoubleClick, event); }
void CElement::OnPointerEnter(const PointerEvent& event) { PassUp(view_, &CView::OnPointerEnter, event); }
void CElement::OnPointerLeave(const PointerEvent& event) { PassUp(view_, &CView::OnPointerLeave, event); }

}  // namespace ui
