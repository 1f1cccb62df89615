#include "ui/motion/delegate.h"

#include <algorithm>

namespace ui {

CDelegate::CDelegate(std::function<void()> work)
    : work_(std::move(work)), serial_(++CDelegateQueue::GetInstance().delegatesMade_) {}

void CDelegate::Post() {
  if (!std::exchange(posted_, true)) CDelegateQueue::GetInstance().posted_.push_back(this);
}

void CDelegateQueue::OrderYoungestFirst(std::vector<Weak<CDelegate>>& pass) {
  if (pass.size() < 2) return;
  const auto younger = [](const Weak<CDelegate>& a, const Weak<CDelegate>& b) { return a->serial_ > b->serial_; };
  const auto at = [&pass](size_t index) { return pass.begin() + static_cast<std::ptrdiff_t>(index); };
  // Where each run ends; the next starts there. A run against the order is turned round.
  std::vector<size_t> ends;
  for (size_t start = 0; start < pass.size(); start = ends.back()) {
    size_t end = start + 1;
    const bool against = end < pass.size() && younger(pass[end], pass[start]);
    while (end < pass.size() && younger(pass[end], pass[end - 1]) == against) ++end;
    if (against) std::reverse(at(start), at(end));
    ends.push_back(end);
  }
  // Neighbouring runs are merged, two by two, until one is left.
  while (ends.size() > 1) {
    std::vector<size_t> joined;
    for (size_t i = 0; i < ends.size(); i += 2) {
      if (i + 1 < ends.size()) std::inplace_merge(at(i == 0 ? 0 : ends[i - 1]), at(ends[i]), at(ends[i + 1]), younger);
      joined.push_back(ends[std::min(i + 1, ends.size() - 1)]);
    }
    ends = std::move(joined);
  }
}

void CDelegateQueue::RunPosted() {
  while (!posted_.empty()) {
    auto pass = std::exchange(posted_, {});
    std::erase(pass, nullptr);
    OrderYoungestFirst(pass);
    for (const auto& delegate : pass) {
      if (!delegate) continue;
      delegate->posted_ = false;
      const auto work = delegate->work_;  // It may destroy its own delegate.
      work();
    }
  }
}

}  // namespace ui
