/*
 * Drives the drag list, the drag flow container and the slide panel with a simulated pointer and
 * keyboard, then checks where their children end up. The fixture fills a container with numbered
 * buttons and keeps them in creation order, so a coordinate read through it belongs to the same
 * button however the order on screen changes. A new order is checked in two ways: by the
 * coordinates of the views, and by the ItemOrder event that the harness records at a drop.
 */
#include <gmock/gmock.h>

#include "tests/support/ui/ui_harness.h"
#include "ui/application.h"
#include "ui/containers/drag_flow_container.h"
#include "ui/containers/drag_list_container.h"
#include "ui/containers/slide_panel_container.h"
#include "ui/controls/button.h"

namespace ui {
namespace {

using host::Box;
using testing::ElementsAre;

struct Dragging : testing::Test {
  // The boxes all start at 0, 0 because the container places them itself. The id is what an
  // ItemOrder names, so it has to be set before an order is bound or reported.
  void AddItems(CControl& container, const ItemOrder& ids, int width, int height) {
    for (const uint16_t id : ids) {
      items.push_back(&ui.Add<CButton>(*container.GetContentView(), Box(0, 0, width, height)).GetView());
      items.back()->SetId(id);
    }
  }

  // With a start offset of 4, a height of 40 and a spacing of 6, items land at 4, 50 and 96. A
  // height of 100 is less than three items need, which makes the list scroll.
  CDragListContainer& AddColumn(const ItemOrder& ids, int height = 700) {
    auto& list = ui.Add<CDragListContainer>(
        ui.Root(), Box(0, 0, 200, height) +
                       host::Properties{{Prop::Orientation, 0}, {Prop::StartOffset, 4}, {Prop::ItemSpacing, 6}});
    AddItems(list, ids, 180, 40);
    return list;
  }

  // At the default width, two tiles fit in a row, at 10 and 120. A third would span 230 to 330 and
  // leave no inset at the right, so it wraps to x 10 in the next row.
  CDragFlowContainer& AddTiles(int tileWidth = 100) {
    auto& flow = ui.Add<CDragFlowContainer>(
        ui.Root(), Box(0, 0, 330, 200) + host::Properties{{Prop::InsetX, 10}, {Prop::SpacingX, 10}});
    AddItems(flow, {0, 1, 2}, tileWidth, 50);
    return flow;
  }

  ItemOrder Reported() const { return std::get<ItemOrder>(LastDrop()->value); }
  // Searches from the newest event back, so after several drops the last one counts. It needs a
  // recorded drop to find, and the pointer holds only while the event list is unchanged.
  const ControlEvent* LastDrop() const {
    return &*std::find_if(ui.events.rbegin(), ui.events.rend(),
                          [](const auto& event) { return std::holds_alternative<ItemOrder>(event.value); });
  }

  std::vector<int> Places(int (CView::*coordinate)() const) const {
    std::vector<int> places;
    for (const CView* item : items) places.push_back((item->*coordinate)());
    return places;
  }

  host::UiHarness ui;
  std::vector<CView*> items;
};

TEST_F(Dragging, AnItemPassesSeveralOthersInOneMoveAndStaysInItsColumn) {
  CDragListContainer& list = AddColumn({7, 8, 9});
  EXPECT_THAT(Places(&CView::GetY), ElementsAre(4, 50, 96));
  EXPECT_EQ(list.GetContentView()->GetHeight(), 140);

  // Grabs id 9, which covers 96 to 136, and also pulls it 130 to the right. The x checks below
  // show that the sideways part is ignored.
  ui.Drag({20, 110}, {150, 0}, 1);
  EXPECT_THAT(Reported(), ElementsAre(9, 7, 8));
  EXPECT_THAT(Places(&CView::GetY), ElementsAre(50, 96, 4));
  EXPECT_THAT(Places(&CView::GetX), ElementsAre(0, 0, 0));
  // The focus order follows the new order on screen, not the order of creation.
  EXPECT_EQ(App().FocusChain().Navigate(Navigation::First), items[2]);

  // An owner that asked for no reports gets none, but the order changes all the same.
  list.SetUserData(reinterpret_cast<void*>(intptr_t{-1}));
  ui.events.clear();
  ui.Drag({20, 20}, {20, 110}, 1);
  EXPECT_THAT(Places(&CView::GetY), ElementsAre(4, 50, 96));
  EXPECT_TRUE(ui.events.empty());
}

TEST_F(Dragging, IdsWithoutAnItemKeepTheirPlacesInAnOrderOfAnyLength) {
  CDragListContainer& list = AddColumn({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
  list.BindData(ItemOrder{2, 0xFFFF, 1, 3, 4, 5, 6, 7, 8, 9, 10, 99, 11, 12});
  EXPECT_EQ(items[1]->GetY(), 4);

  // The ids 0xFFFF and 99 have no item and stay at indexes 1 and 11 of the order, while the real
  // ids move around them.
  ui.Drag(host::MiddleOf(*items[11]), {20, 0}, 7);
  EXPECT_THAT(Reported(), ElementsAre(12, 0xFFFF, 2, 1, 3, 4, 5, 6, 7, 8, 9, 99, 10, 11));
}

TEST_F(Dragging, AnItemMayBeDestroyedInMidDrag) {
  CDragListContainer& list = AddColumn({7, 8, 9});
  ui.Report({20, 20, true});
  ui.Report({20, 60, true});
  // The pointer is still down on this item. Its entry in the fixture's list must not be used after
  // this.
  list.GetContentView()->RemoveChild(*items[0]);
  ui.Report({20, 110, true});
  ui.Report({20, 110});

  ui.Drag({20, 20}, {20, 70});
  EXPECT_THAT(Reported(), ElementsAre(9, 8));
}

TEST_F(Dragging, TheArrowKeysScrollTheFocusIntoSight) {
  AddColumn({7, 8, 9}, 100);
  App().FocusFirst();
  ui.Press({host::kDown, host::kDown});
  EXPECT_EQ(App().FocusChain().Focused(), items[2]);
  // Unscrolled, the third item would end at 136. Scrolled into sight, it stops one item spacing
  // above the lower edge.
  EXPECT_EQ(items[2]->GetBounds().bottom, 100 - 6);
}

TEST_F(Dragging, HomeScrollsTheListBackToItsStartWhereverTheFocusGoes) {
  CButton& first = ui.Add<CButton>(ui.Root(), Box(300, 0, 50, 50));
  AddColumn({7, 8, 9}, 100);
  App().SetFocus(items[0]);
  ui.Press({host::kDown, host::kDown, host::kHome});
  EXPECT_EQ(App().FocusChain().Focused(), &first.GetView());
  EXPECT_EQ(items[0]->GetBounds().top, 6);
}

TEST_F(Dragging, ATileSwapsWhenItReachesItsNeighboursMiddle) {
  AddTiles();
  EXPECT_THAT(Places(&CView::GetX), ElementsAre(10, 120, 10));

  // Tile 0 covers 10 to 110, so its middle is 60. The grip is 10 into tile 1, so a pointer at 71
  // puts the left edge at 61, one short, and 70 puts it on 60.
  ui.Drag({130, 10}, {71, 10});
  EXPECT_THAT(Places(&CView::GetX), ElementsAre(10, 120, 10));
  ui.Drag({130, 10}, {70, 10});
  EXPECT_THAT(Places(&CView::GetX), ElementsAre(120, 10, 10));

  // Moves the tile of the second row to the second place of the first, which pushes tile 0 down.
  // The order is then 1, 2, 0, and the right arrow follows it.
  ui.Drag({20, 60}, {130, 10}, 1);
  EXPECT_THAT(Places(&CView::GetY), ElementsAre(50, 0, 0));
  App().FocusFirst();
  ui.Press(host::kRight);
  EXPECT_EQ(App().FocusChain().Focused(), items[2]);
}

TEST_F(Dragging, ATileWiderThanTheRoomKeepsItsLeadingEdgeInside) {
  AddTiles(400);
  ui.Report({20, 10, true});
  ui.Report({200, 10, true});
  EXPECT_EQ(items[0]->GetX(), 10);
}

TEST_F(Dragging, TheSlidePanelOpensAtItsCornerAndClosesToTheLeft) {
  CButton& outside = ui.Add<CButton>(ui.Root(), Box(0, 0, 50, 50));
  auto& panel =
      ui.Add<CSlidePanelContainer>(ui.Root(), Box(800, 100, 200, 300) + host::Properties{{Prop::Orientation, 0}});
  AddItems(panel, {1}, 100, 30);
  const auto opensAt = [&](kit::PixelPoint at) {
    ui.MoveTo(at);
    ui.Wait(800);
    return panel.GetContentView()->GetVisible();
  };

  // The panel ends at x 1000 and starts at y 100. These two points lie just outside the 20 by 20
  // corner at its upper right.
  EXPECT_FALSE(opensAt({979, 110}));
  EXPECT_FALSE(opensAt({990, 121}));
  EXPECT_TRUE(opensAt({990, 110}));
  EXPECT_EQ(panel.GetView().GetX(), 800);
  // Leaving over the upper edge keeps the panel open; leaving to the left, as below, closes it.
  EXPECT_TRUE(opensAt({900, 50}));

  App().SetFocus(items[0]);
  ui.MoveTo({850, 110});
  EXPECT_FALSE(opensAt({700, 110}));
  EXPECT_EQ(App().FocusChain().Focused(), &outside.GetView());
  EXPECT_FALSE(opensAt({990, 110})) << "hidden until its owner shows it";
}

}  // namespace
}  // namespace ui
