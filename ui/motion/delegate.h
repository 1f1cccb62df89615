// Delegates: work posted to run once later in the turn.
#pragma once

#include <cstdint>
#include <functional>

#include "ui/lifetime.h"

namespace ui {

/// Deferred work, held as a member by the object that it works on.
class CDelegate : public Watched {
 public:
  explicit CDelegate(std::function<void()> work);

  /// However often it is posted, the work runs once, later in the turn, and not at all if the delegate dies first.
  void Post();

 private:
  friend class CDelegateQueue;

  std::function<void()> work_;
  uint64_t serial_;
  bool posted_ = false;
};

class CDelegateQueue : public Singleton<CDelegateQueue> {
 public:
  /// Runs the youngest delegate first, and goes on until nothing is posted.
  void RunPosted();

 private:
  friend CDelegate;

  /// Views post mostly in runs, in the order they were made or against it: a pass of a few runs is put in order in
  /// time in proportion to its length.
  static void OrderYoungestFirst(std::vector<Weak<CDelegate>>& pass);

  std::vector<Weak<CDelegate>> posted_;
  uint64_t delegatesMade_ = 0;
};

}  // namespace ui
