#include "ui/focus_chain.h"

#include "platform/algorithm.h"
#include "ui/screen.h"

namespace ui {

std::optional<size_t> CFocusChain::IndexOf(const CView* view) const {
  return view ? IndexIf(nodes_, [view](const Node& node) { return node.view == view; }) : std::nullopt;
}

bool CFocusChain::IsEnabled(const CView* view) const {
  const auto index = IndexOf(view);
  return index && nodes_[*index].enabled;
}

void CFocusChain::OnKey(Action action) {
  CView* const focused = focused_;
  CView* target = focused ? focused : CScreen::GetInstance().keyFallbackView.get();
  if (!target) return;
  if (const auto index = target->GetPassKeysToNext() ? IndexOf(focused) : std::nullopt) {
    if (CView* next = Search(*index + 1, 1, false)) target = next;
  }
  const ViewPin focusedPin(focused), targetPin(target);
  if (!target->HandleAction(action) && focusedPin.InPlace()) focused->OfferToAncestors(action);
}

void CFocusChain::Register(CView& view, bool enabled) {
  if (const auto index = IndexOf(&view)) {
    nodes_[*index].enabled = enabled;
    return;
  }
  if (nodes_.size() == nodes_.capacity()) std::erase_if(nodes_, [](const Node& node) { return !node.view; });
  nodes_.push_back({&view, enabled});
}

void CFocusChain::SetFocus(CView* view) {
  if (!IsEnabled(view)) return;
  const ViewPin pin(view);
  // Losing the focus may open a box, which refills the chain and may hand the focus back on closing.
  if (focused_) Unfocus(*focused_);
  if (focused_) Unfocus(*focused_);
  if (!pin.InPlace() || !IsEnabled(view)) return;
  focused_ = view;
  view->OnFocusIn();
}

void CFocusChain::Unfocus(CView& view) {
  if (focused_ != &view) return;
  focused_ = nullptr;
  const ViewPin pin(&view);
  view.OnFocusOut();
}

void CFocusChain::EnsureFocus() {
  if (!IsEnabled(focused_)) FocusFirst();
}

void CFocusChain::Clear(bool tellFocused) {
  if (tellFocused && focused_) Unfocus(*focused_);
  focused_ = nullptr;
  nodes_.clear();
}

void CFocusChain::Assign(std::span<const Entry> entries) {
  const auto listed = [entries](const CView* view) {
    return FindIf(entries, [view](const Entry& entry) { return entry.view == view; }) != nullptr;
  };
  const bool same = std::equal(
      entries.begin(), entries.end(), nodes_.begin(), nodes_.end(),
      [](const Entry& entry, const Node& node) { return entry.view == node.view && entry.enabled == node.enabled; });
  if (same) return;

  // Each part goes behind the innermost view that holds it; one that nothing holds is gone with its page.
  std::vector<std::pair<size_t, Node>> parts;
  for (const Node& node : nodes_) {
    if (!node.view || listed(node.view)) continue;
    for (size_t i = entries.size(); i-- > 0;) {
      if (node.view->IsInside(*entries[i].view)) {
        parts.emplace_back(i, node);
        break;
      }
    }
  }
  std::vector<Node> nodes;
  nodes.reserve(entries.size() + parts.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    nodes.push_back({entries[i].view, entries[i].enabled});
    for (const auto& [owner, part] : parts) {
      if (owner == i) nodes.push_back(part);
    }
  }
  nodes_ = std::move(nodes);
  if (!IndexOf(focused_)) focused_ = nullptr;
}

std::vector<CFocusChain::Entry> CFocusChain::Entries() const {
  std::vector<Entry> entries;
  for (const Node& node : nodes_) {
    if (node.view) entries.push_back({node.view, node.enabled});
  }
  return entries;
}

CView* CFocusChain::Search(ptrdiff_t from, ptrdiff_t step, bool enabledOnly) const {
  for (ptrdiff_t i = from; i >= 0 && i < std::ssize(nodes_); i += step) {
    if (nodes_[i].view && (nodes_[i].enabled || !enabledOnly)) return nodes_[i].view;
  }
  return nullptr;
}

CView* CFocusChain::Navigate(Navigation kind) const {
  const auto current = IndexOf(focused_);
  const ptrdiff_t last = std::ssize(nodes_) - 1;
  switch (kind) {
    case Navigation::Previous: return current ? Search(static_cast<ptrdiff_t>(*current) - 1, -1, true) : nullptr;
    case Navigation::Next: return current ? Search(*current + 1, 1, true) : nullptr;
    case Navigation::First: return Search(0, 1, false);
    case Navigation::Last: return Search(last, -1, false);
    case Navigation::FirstEnabled: return Search(0, 1, true);
    case Navigation::LastEnabled: return Search(last, -1, true);
    case Navigation::Current: return focused_;
  }
  return nullptr;
}

void CFocusChain::InsertRun(CView& after, std::span<CView* const> views) {
  if (!IndexOf(&after) || Contains(views, &after)) return;
  std::erase_if(nodes_, [views](const Node& node) { return Contains(views, node.view.get()); });
  size_t place = *IndexOf(&after);
  for (CView* view : views) nodes_.insert(nodes_.begin() + ++place, {view, true});
}

void CFocusChain::RemoveRun(std::span<CView* const> views) {
  if (Contains(views, focused_.get())) focused_ = nullptr;
  std::erase_if(nodes_, [views](const Node& node) { return Contains(views, node.view.get()); });
}

void CFocusChain::Reorder(std::span<CView* const> views) {
  std::vector<size_t> places;
  std::vector<Node> run;
  for (const CView* view : views) {
    const auto index = IndexOf(view);
    if (!index || Contains(places, *index)) continue;
    places.push_back(*index);
    run.push_back(nodes_[*index]);
  }
  std::sort(places.begin(), places.end());
  for (size_t i = 0; i < run.size(); ++i) nodes_[places[i]] = run[i];
}

}  // namespace ui
