/*
 * Plays pointer reports, key presses and passing time into the application and checks which events
 * arrive, and in what order. Probes write a word for each event into one log that belongs to the
 * fixture, and a test takes the log, which empties it for the next case. Other tests work on the
 * focus chain, nested modal loops, timers, animations and delegates directly. Simulated time moves
 * only when a test advances or waits, and due work runs when the application gets a turn.
 */
#include <gmock/gmock.h>

#include "tests/host/host.h"
#include "tests/support/ui/ui_harness.h"
#include "ui/application.h"
#include "ui/motion/timer.h"

namespace ui {
namespace {

/// Notes what reaches it, and runs `onEvent` for each.
class Probe : public CFrameElement {
 public:
  Probe(CView& parent, kit::PixelRect box, std::string& log) : CFrameElement(parent), log_(log) {
    GetView().SetPosition(box.left, box.top);
    GetView().SetSize(box.Width(), box.Height());
    GetView().SetInputEnabled(true);
    // Puts every probe at once into the focus chain, enabled, in the order in which they are made.
    App().RegisterFocusable(GetView(), true);
  }

  // The note comes before the base handler, so whatever that handler sets off stands later in the
  // log.
  void OnPointerDown(const PointerEvent& event) override { Note("down"), CFrameElement::OnPointerDown(event); }
  void OnPointerUp(const PointerEvent& event) override { Note("up"), CFrameElement::OnPointerUp(event); }
  void OnPointerUpOutside(const PointerEvent&) override { Note("outside"); }
  void OnClick(const PointerEvent&) override { Note("click"); }
  void OnPointerLeave(const PointerEvent&) override { Note("leave"); }
  void OnFocusIn() override { Note("in"); }
  void OnFocusOut() override { Note("out"); }
  void OnTimer() override { Note("timer"); }
  // Returning false leaves the action unhandled, so that it goes on to the parent.
  bool HandleAction(Action) override { return Note("key"), false; }

  std::function<void()> onEvent = [] {};

 private:
  void Note(const char* what) {
    log_ += (log_.empty() ? "" : " ") + std::string(what);
    onEvent();
  }

  std::string& log_;
};

class Input : public testing::Test, public host::UiHarness {
 protected:
  Probe& AddProbe(int x = 0) { return Make<Probe>(Root(), kit::PixelRect::At(x, 0, 100, 100), log_); }
  // Leaves the log empty, so each expectation covers only the events since the last call.
  std::string TakeLog() { return std::exchange(log_, {}); }

  std::string log_;
};

TEST_F(Input, OnlyAPressThatStaysClicks) {
  AddProbe();
  // A report without the third value is a release. Letting go 15 pixels away still clicks and 25
  // pixels away does not, but a move of only 3 pixels while the button is held already spoils the
  // click, even if the release comes at that same place.
  const struct {
    std::vector<POINTER_STATE> reports;
    const char* log;
  } cases[] = {
      {{{50, 50, true}, {65, 50}}, "down up click"},
      {{{50, 50, true}, {75, 50}}, "down up"},
      {{{50, 50, true}, {53, 50, true}, {53, 50}}, "down up"},
      {{{50, 50, true}, {10, 10, true}, {10, 10}}, "down up"},
  };
  for (const auto& c : cases) {
    for (const POINTER_STATE& report : c.reports) Report(report);
    EXPECT_EQ(TakeLog(), c.log);
  }
  Report({5, 5, true});
  // Giving up the capture in the middle of a press costs the click, although the pointer never
  // moved.
  App().ReleasePointerCapture();
  Report({5, 5});
  EXPECT_EQ(TakeLog(), "down up");
}

TEST_F(Input, ClickMovesTheFocusAndKeysClimbTheTree) {
  Probe& first = AddProbe();
  Probe& parent = AddProbe(200);
  Probe& child = Make<Probe>(parent.GetView(), kit::PixelRect{0, 0, 50, 50}, log_);
  App().SetFocus(&first.GetView());
  Click(child.GetView());
  // Enter is logged twice because the child declines it and the parent is asked next. The press
  // and the release climb in the same way, while the click is noted once.
  Press(host::kEnter);
  // The click takes the focus before the old focus hears of the release.
  EXPECT_EQ(TakeLog(), "in down down out in outside up up click key key");
}

TEST_F(Input, FocusChainKeepsItsOrderThroughRunsAndDeaths) {
  std::vector<CView*> v;
  for (int i = 0; i < 5; ++i) v.push_back(&AddProbe().GetView());
  CFocusChain& chain = App().FocusChain();
  // Each view found must take the focus, since the next step starts from the focused one. The walk
  // therefore leaves the focus on the last view.
  const auto order = [&] {
    std::vector<CView*> views;
    for (CView* view = chain.Navigate(Navigation::FirstEnabled); view; view = chain.Navigate(Navigation::Next))
      chain.SetFocus(views.emplace_back(view));
    return views;
  };
  // Registering a view a second time only changes whether it is enabled: `v[0]` stays in the chain
  // but is skipped.
  chain.Register(*v[0], false);
  chain.Reorder(std::vector{v[3], v[1], v[2]});
  EXPECT_EQ(order(), (std::vector{v[3], v[1], v[2], v[4]}));
  // `v[4]` still has the focus from the walk, so removing it must clear the focus.
  chain.RemoveRun(std::vector{v[2], v[4]});
  EXPECT_EQ(chain.Focused(), nullptr);
  chain.InsertRun(*v[3], std::vector{v[4]});
  // Removing a view from the tree takes it out of the chain too, and `v[2]` has not come back
  // since its run was removed, so two views remain.
  Root().RemoveChild(*v[1]);
  EXPECT_EQ(order(), (std::vector{v[3], v[4]}));
}

TEST_F(Input, ViewMayDieInAnyOfItsEventsAndLeavesNothingBehind) {
  CViewTimer timer;
  size_t heap = 0;
  for (int round = 0; round < 2; ++round) {  // The first lets the lists reach their sizes.
    heap = host::HeapInUse();
    // On each pass the probe is removed during its event number `fatal`, counted from 0. If fewer
    // events arrive, it is removed after the drag.
    for (int fatal = 0; fatal < 12; ++fatal) {
      Probe& probe = AddProbe();
      // A weak reference turns empty when the view dies, which lets the code below ask whether it
      // is still there.
      const Weak view(&probe.GetView());
      probe.SetTracking(Tracking::Kinetic);
      probe.onEvent = [&, count = 0]() mutable {
        if (count++ == fatal) Root().RemoveChild(*view);
      };
      timer.Follow(view, 1);
      App().SetFocus(view);
      Press(host::kEnter);
      Click({50, 50});
      Drag({50, 50}, {150, 150}, 6);
      if (view) Root().RemoveChild(*view);
      // Time for timers and kinetic motion that outlived the view to run, and to show if they
      // still reach for it.
      Wait(100);
      App().ClearFocus();
      // Clearing the log would keep its capacity, which would count as heap in use; swapping it
      // with an empty string gives the memory back.
      std::string().swap(log_);
    }
  }
  EXPECT_EQ(host::HeapInUse(), heap);
}

TEST_F(Input, EndingAnInnerModalLoopLeavesTheOuterOneRunning) {
  CTimer timer;
  int ticks = 0;
  // The first tick starts the inner loop from within the timer's own callback, the second ends
  // that loop, and the third ends the outer one. If ending the inner loop ended both, the count
  // would stop at 2.
  timer.Start(1, [&] { ++ticks == 1 ? App().RunModal() : void(App().modalDone = true); });
  host::Firmware firmware([] { App().RunModal(); });
  EXPECT_TRUE(firmware.RunUntil([&] { return firmware.Ended(); }));
  EXPECT_EQ(ticks, 3);
}

TEST_F(Input, TimersCatchUpAndAnimationsPause) {
  Turn();
  CTimer timer;
  int ticks = 0, ends = 0;
  timer.Start(1, [&] { ++ticks; });
  host::AdvanceMs(350);
  Turn();
  // All three ticks come in a single turn, so a late turn makes up for those that were missed.
  EXPECT_EQ(ticks, 3);

  double progress = -1;
  CAnimation animation(
      4000, EaseLinear, [&](double now) { progress = now; }, [&] { ++ends; });
  const auto after = [&](uint64_t milliseconds) {
    host::AdvanceMs(milliseconds);
    Turn();
    return progress;
  };
  animation.autoReverse = true;
  animation.Start();
  EXPECT_NEAR(after(1000), 0.25, 0.01);
  animation.Stop();
  // Five seconds pass while stopped. After resuming, one more second leads from 0.25 to 0.5, so
  // the pause does not count.
  after(5000);
  animation.Resume();
  EXPECT_NEAR(after(1000), 0.5, 0.01);
  // 10 ms more than the rest of the way, yet the value must be exactly 1: the end is reached and
  // not passed. The way back then runs from 1 to 0, and each of the two legs reports its end once.
  EXPECT_EQ(after(2010), 1);
  EXPECT_NEAR(after(1000), 0.75, 0.01);
  EXPECT_EQ(after(3010), 0);
  EXPECT_EQ(ends, 2);
}

TEST_F(Input, DelegatesRunOnceYoungestFirstUnlessTheyDie) {
  CDelegate old([&] { log_ += "old "; });
  auto doomed = std::make_unique<CDelegate>([&] { log_ += "doomed "; });
  // Runs first as the youngest. It destroys `doomed` before its turn comes, so that one must drop
  // out of the queue, and it posts `old`, which must still run in the same round.
  CDelegate young([&] { log_ += "young ", doomed.reset(), old.Post(); });
  CView& view = CView::Create(Root());
  view.AddObserver(old, Change::Raised);
  view.AddObserver(young, Change::X);
  view.AddObserver(*doomed, Change::X);
  view.SetX(0);
  view.SetX(0);
  Turn();
  EXPECT_EQ(TakeLog(), "young old ");
}

TEST_F(Input, DelegatesPostedInAnyOrderRunYoungestFirst) {
  // A deque does not move its elements as it grows at the end, so the delegates stay where they
  // were made.
  std::deque<CDelegate> delegates;
  for (int i = 0; i < 8; ++i) delegates.emplace_back([&, i] { log_ += std::to_string(i); });
  const struct {
    const char* what;
    std::array<int, 8> posted;
  } cases[] = {
      {"as made", {0, 1, 2, 3, 4, 5, 6, 7}},
      {"youngest first", {7, 6, 5, 4, 3, 2, 1, 0}},
      {"two old ones first", {1, 0, 2, 3, 4, 5, 6, 7}},
      {"two old ones last", {2, 3, 4, 5, 6, 7, 1, 0}},
      {"zigzag", {0, 7, 1, 6, 2, 5, 3, 4}},
      {"shuffled", {3, 6, 0, 5, 7, 2, 4, 1}},
  };
  for (const auto& c : cases) {
    for (const int i : c.posted) delegates[i].Post();
    // Index 7 is the youngest, so every order of posting has to come out as "76543210".
    CDelegateQueue::GetInstance().RunPosted();
    EXPECT_EQ(TakeLog(), "76543210") << c.what;
  }
}

TEST_F(Input, FlingSnapsAndIsNotRepeatedByAStrayRelease) {
  Probe& probe = AddProbe();
  probe.SetTracking(Tracking::Kinetic);
  // Snaps across to multiples of 100 and leaves the vertical direction free. The drag covers only
  // 40 pixels, so a rest beyond that shows that the fling carried the view on.
  probe.KineticScroll().snapStep = {100, 0};
  Drag({50, 50}, {90, 50}, 8);
  Wait(1500);
  const int rest = probe.GetView().GetX();
  EXPECT_TRUE(rest > 40 && rest % 100 == 0) << rest;
  // A release without a press before it must not start the last fling again.
  probe.OnPointerUp({});
  Wait(600);
  EXPECT_EQ(probe.GetView().GetX(), rest);

  probe.SetTracking(Tracking::Resize);
  // The drag adds 30 both ways to a box of 100 by 100: the width becomes 130, and the height is
  // held at 110.
  probe.ResizeTracker().limits.maximum.y = 110;
  Drag({rest + 50, 50}, {rest + 80, 80});
  EXPECT_EQ(probe.GetView().GetBounds(), kit::PixelRect::At(rest, 0, 130, 110));
}

TEST_F(Input, AssignedViewsKeepThePartsThatTheyPutInAndTheFocus) {
  std::vector<CView*> v;
  for (int i = 0; i < 4; ++i) v.push_back(&AddProbe().GetView());
  CView& part = Make<Probe>(*v[1], kit::PixelRect{0, 0, 10, 10}, log_).GetView();
  CFocusChain& chain = App().FocusChain();
  // The probe registered itself at the end of the chain; this moves it to just behind `v[1]`.
  chain.InsertRun(*v[1], std::vector{&part});
  chain.SetFocus(&part);
  // `part` is not named, yet it must stay behind `v[1]` and keep the focus. `v[3]` is not named
  // either and does leave the chain.
  const CFocusChain::Entry assigned[] = {{v[2], true}, {v[1], false}, {v[0], true}};
  chain.Assign(assigned);
  std::vector<CView*> views;
  for (const auto& [view, enabled] : chain.Entries()) views.push_back(view);
  EXPECT_EQ(views, (std::vector{v[2], v[1], &part, v[0]}));
  EXPECT_EQ(chain.Focused(), &part);

  chain.SetFocus(v[0]);
  chain.Assign(std::vector<CFocusChain::Entry>{{v[3], true}});
  EXPECT_EQ(chain.Focused(), nullptr) << "a view that left the chain keeps no focus";
  EXPECT_EQ(chain.Navigate(Navigation::FirstEnabled), v[3]);
}

}  // namespace
}  // namespace ui
