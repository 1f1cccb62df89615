#include <gmock/gmock.h>

#include "platform/print.h"
#include "tests/support/ui/ui_harness.h"
#include "ui/application.h"
#include "ui/containers/tree_node_container.h"

namespace ui {
namespace {

using testing::ElementsAre;

struct Tree : testing::Test {
  CTreeNodeContainer& Node(CControl& parent, std::u16string title, bool branch = false) {
    auto& node = ui.Add<CTreeNodeContainer>(
        *parent.GetContentView(),
        host::Box(0, 0, 300, 23) +
            host::Properties{{Prop::AutoHeight, true}, {Prop::Interactive, true}, {Prop::Expandable, branch}});
    node.SetValueKind(ValueKind::Text);
    node.BindData(std::move(title));
    node.SetState(ControlState::Normal);
    return node;
  }

  std::u16string Focused() { return host::ShownTexts(App().FocusChain().Focused()).at(0); }

  host::UiHarness ui;
  CVerticalListContainer& list = ui.Add<CVerticalListContainer>(ui.Root(), host::Box(0, 0, 320, 230));
  CTreeNodeContainer& cpu = Node(list, u"CPU", true);
  CTreeNodeContainer& cores = Node(cpu, u"Cores", true);
  CTreeNodeContainer& count = Node(cores, u"Count");
  CTreeNodeContainer& locked = Node(cpu, u"Locked");
  CTreeNodeContainer& usb = Node(list, u"USB");
};

TEST_F(Tree, TheArrowsFoldItAndWalkItsRowsAsTheyAreShown) {
  locked.SetState(ControlState::Disabled);
  App().FocusFirst();
  EXPECT_THAT(host::ShownTexts(), ElementsAre(u"CPU", u"USB"));

  ui.Press({host::kRight, host::kDown, host::kRight, host::kDown});
  EXPECT_THAT(host::ShownTexts(), ElementsAre(u"CPU", u"Cores", u"Count", u"USB"));
  EXPECT_EQ(Focused(), u"Count");
  EXPECT_EQ(count.GetView().GetBounds(), (kit::PixelRect{40, 46, 300, 69}));

  ui.Press({host::kDown, host::kDown});
  EXPECT_EQ(Focused(), u"USB");
  ui.Press(host::kUp);
  EXPECT_EQ(Focused(), u"Count");

  // The focus does not vanish with its row.
  list.GetView().BroadcastEvent(ViewEvent::Collapse);
  EXPECT_EQ(Focused(), u"CPU");
  EXPECT_EQ(usb.GetView().GetY(), 23);
}

TEST_F(Tree, AClickFoldsAtTheArrowAndActsAtTheRightEnd) {
  const struct {
    int x;
    bool expands;
    size_t reports;
  } cases[] = {{20, true, 0}, {21, false, 0}, {277, false, 0}, {278, false, 1}};
  for (const auto& c : cases) {
    cpu.Collapse();
    ui.Click({c.x, 10});
    EXPECT_EQ(cpu.IsExpanded(), c.expands) << c.x;
    EXPECT_EQ(ui.TakeNumbers().size(), c.reports) << c.x;
  }
}

TEST_F(Tree, ThePageKeysScrollOneViewportAndStopAtTheEnds) {
  for (int i = 0; i < 25; ++i) Node(list, Format(u"%d", i));
  const CView& rows = *list.GetContentView();
  App().FocusFirst();
  for (const auto& [key, y] : {std::pair{host::kPageDown, -230},
                               {host::kPageDown, 230 - 27 * 23},
                               {host::kPageUp, 460 - 27 * 23},
                               {host::kPageUp, 0}}) {
    ui.Press(key);
    EXPECT_EQ(rows.GetY(), y);
  }
  EXPECT_EQ(Focused(), u"CPU");
}

}  // namespace
}  // namespace ui
