// The interface through which a view has its children placed.
#pragma once

#include <vector>

namespace ui {

class CView;

/// Places the children of the view that owns it. It also remembers the order in which they came, which bringing one
/// to the front disturbs.
class CViewLayout {
 public:
  virtual ~CViewLayout() = default;

  /// Only the host calls it (see `CView::Relayout`), and never from inside another pass.
  virtual void Layout(CView& host) = 0;

  /// A pass follows each of these.
  virtual void OnChildAdded(CView& /*host*/, CView& child) { AddItem(child); }
  virtual void OnChildRemoved(CView& /*host*/, CView& child) { std::erase(items_, &child); }

  void AddItem(CView& child) { items_.push_back(&child); }
  /// May be reordered.
  std::vector<CView*>& Items() { return items_; }
  /// Puts the host's children into the order of the items, and lays them out.
  void ApplyItemOrder(CView& host);

 private:
  std::vector<CView*> items_;
};

}  // namespace ui
