#include "ui/motion/delegate.h"

#include <algorithm>

namespace ui {

CDelegate::CDelegate(std::function<void()> work)
    : work_(std::move(work)), serial_(++CDelegateQueue::GetInstance().delegatesMade_) {}

void CDelegate::Post() {
  if (!std::exchange(posted_, true)) CDelegateQueue::GetInstance().posted_.push_back(this);
}

void CDelegateQueue::RunPosted() {
  while (!posted_.empty()) {
    auto pass = std::exchange(posted_, {});
    std::erase(pass, nullptr);
    std::sort(pass.begin(), pass.end(), [](const auto& a, const auto& b) { return a->serial_ > b->serial_; });
    for (const auto& delegate : pass) {
      if (!delegate) continue;
      delegate->posted_ = false;
      const auto work = delegate->work_;  // It may destroy its own delegate.
      work();
    }
  }
}

}  // namespace ui
