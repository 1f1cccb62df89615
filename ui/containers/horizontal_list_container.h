// A scrolling row of items, such as the tabs of Advanced Mode.
#pragma once

#include "ui/containers/list_container.h"

namespace ui {

/// A scrolling row, such as the tabs. Left and right move the focus through its items.
class CHorizontalListContainer : public CListContainer {
 public:
  static constexpr ClassInfo kClass{"CHorizontalListContainer"};

  explicit CHorizontalListContainer(CView& parent) : CListContainer(parent, Axes::Horizontal) {}

  const ClassInfo* GetClassInfo() const override { return &kClass; }
  void ApplyProperties(PropertyList properties) override;
  bool HandleAction(Action action) override;
  void HandleEvent(ViewEvent event) override;

 private:
  bool Step(Direction way);
  bool Focus(CView* view);

  bool activateOnMove_ = false, passAtEnds_ = false;
};

}  // namespace ui
