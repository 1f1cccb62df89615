// The order in which the keyboard focus goes from one view to the next.
#pragma once

#include <span>

#include "ui/view.h"

namespace ui {

enum class Navigation {
  Previous = 1,  ///< The nearest enabled view before the focused one.
  Next = 2,
  First = 3,  ///< Enabled or not.
  Last = 4,
  LastEnabled = 5,
  FirstEnabled = 6,
  Current = 7,
};

/// The views that can take the keyboard focus, in the order of their registration. A dead view drops out.
class CFocusChain {
 public:
  /// Offers the action to the focused view and then to its ancestors; without a focus, to the screen's fallback view.
  void OnKey(Action action);

  /// A view that is already there only takes the flag.
  void Register(CView& view, bool enabled);
  /// Does nothing for a view that is not registered as enabled.
  void SetFocus(CView* view);
  void Unfocus(CView& view);
  void FocusFirst() { SetFocus(Navigate(Navigation::FirstEnabled)); }
  /// Focuses the first view unless an enabled one has the focus.
  void EnsureFocus();
  void Clear(bool tellFocused = true);

  struct Entry {
    CView* view;
    bool enabled;
  };
  /// Holds these views from now on, in this order. A view that one of them put into the chain for its own parts, such
  /// as the fields of an open picker, stays behind it. The focus is kept only where its view stays in the chain.
  void Assign(std::span<const Entry> entries);
  /// The live views, in their order.
  std::vector<Entry> Entries() const;

  CView* Focused() const { return focused_; }
  /// Null when there is no such view.
  CView* Navigate(Navigation kind) const;

  /// The views, enabled, follow `after` from now on.
  void InsertRun(CView& after, std::span<CView* const> views);
  void RemoveRun(std::span<CView* const> views);
  /// The views take each other's places, so that they come in this order.
  void Reorder(std::span<CView* const> views);

 private:
  struct Node {
    Weak<CView> view;
    bool enabled;
  };

  std::optional<size_t> IndexOf(const CView* view) const;
  bool IsEnabled(const CView* view) const;
  CView* Search(ptrdiff_t from, ptrdiff_t step, bool enabledOnly) const;

  std::vector<Node> nodes_;
  Weak<CView> focused_;
};

}  // namespace ui
