#include "tests/bench/figure.h"
#include "tests/host/host.h"
#include "tests/support/ui/ui_harness.h"
#include "ui/containers/flow_container.h"
#include "ui/containers/vertical_list_container.h"
#include "ui/controls/label.h"

namespace {

using ui::Prop;

double TimeToLayOut(int rows) {
  host::UiHarness user;
  auto& list = user.Add<ui::CVerticalListContainer>(user.Root(), host::Box(0, 0, 837, 456));
  ui::CView& items = *list.GetContentView();
  for (int i = 0; i < rows; ++i) {
    auto& row = user.Add<ui::CFlowContainer>(items, {{Prop::Width, 816}, {Prop::AutoHeight, true}});
    for (const int width : {500, 260}) user.Add<ui::CLabel>(*row.GetContentView(), host::Box(0, 0, width, 34));
  }
  user.Turn();
  // Each row flows its labels anew, and a new offset moves every row.
  return TimeOf([&, offset = 0]() mutable {
    for (int pass = 0; pass < 20; ++pass) {
      for (ui::CView& row : items.Children()) ui::ControlOf(&row)->GetContentView()->Relayout();
      list.ApplyProperties(host::Properties{{Prop::StartOffset, ++offset}});
      ui::CDelegateQueue::GetInstance().RunPosted();
    }
  });
}

/// Made as the front end makes a list's rows, laid out, drawn and taken down again.
double TimeToBuild(int rows) {
  host::UiHarness user;
  return TimeOf([&] {
    auto& list = user.Add<ui::CVerticalListContainer>(user.Root(), host::Box(0, 0, 837, 456));
    {
      const ui::CView::LayoutBatch batch(list.GetContentView());
      for (int i = 0; i < rows; ++i) user.Add<ui::CLabel>(*list.GetContentView(), host::Box(0, 0, 816, 38));
    }
    user.Turn();
    user.Root().RemoveChild(list.GetView());
    user.Turn();
  });
}

/// The views, in groups of ten, cover the same 400 x 400 pixels.
double TimeToChangeALeaf(int views) {
  host::UiHarness user;
  const int groups = views / 10, height = 400 / groups;
  ui::CView* leaf = nullptr;
  for (int i = 0; i < groups; ++i) {
    ui::CView& group = ui::CView::Create(user.Root());
    group.SetSize(400, height);
    group.SetY(i * height);
    for (int j = 0; j < 10; ++j) {
      leaf = &ui::CView::Create(group);
      leaf->SetSize(40, i + 1 == groups && j == 9 ? 4 : height);
      leaf->SetX(j * 40);
      leaf->SetBackgroundColor(0x80FFFFFF);
    }
  }
  user.Turn();
  return TimeOf([&] {
    for (ui::Color color = 0x80000000; color < 0x80000400; ++color) {
      leaf->SetBackgroundColor(color);
      user.Turn();
    }
  });
}

}  // namespace

FIGURE(ListLayout) { Report("Laying out 500 flow rows, against 50", TimeToLayOut(500), TimeToLayOut(50), "ms", 13); }

FIGURE(ListBuilding) { Report("Building a list of 500 rows, against 50", TimeToBuild(500), TimeToBuild(50), "ms", 11); }

FIGURE(LeafChange) {
  Report("Changing a leaf among 1,000 views, against 100", TimeToChangeALeaf(1000), TimeToChangeALeaf(100), "ms", 3);
}

FIGURE(Repainting) {
  host::UiHarness user;
  user.Turn();
  const size_t screen = std::exchange(host::gDisplay.pixelsFlushed, 0);
  user.Wait(1000);
  Report("Flushed by idle turns, against the screen", host::gDisplay.pixelsFlushed, screen, "pixels", 0);
  user.MoveTo({100, 100});
  Report("Flushed by a cursor move, against the screen", host::gDisplay.pixelsFlushed, screen, "pixels", 0.01);
}
