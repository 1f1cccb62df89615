// A scrolling column of items, through which the keys move the focus.
#pragma once

#include "ui/containers/list_container.h"

namespace ui {

/// Up, down, the page keys, Home and End move the focus through its items and keep it in sight. It does not wrap; with
/// `PassAtEnds`, up and down go on to the parent past either end.
class CVerticalListContainer : public CListContainer {
 public:
  static constexpr ClassInfo kClass{"CVerticalListContainer"};

  explicit CVerticalListContainer(CView& parent) : CListContainer(parent, Axes::Vertical) {}

  const ClassInfo* GetClassInfo() const override { return &kClass; }
  void ApplyProperties(PropertyList properties) override;
  bool HandleAction(Action action) override;
  void HandleEvent(ViewEvent event) override;

 private:
  void Step(Direction way);
  CView* ScrollToEnd(Direction way);
  void Reveal(const CView& view);
  void KeepFocusInView();
  int PageLength(Direction way) const;
  void TurnPage(Direction way);

  bool passAtEnds_ = false;
};

}  // namespace ui
