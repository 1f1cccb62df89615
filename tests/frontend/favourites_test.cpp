/*
 * Exercises the favourites of setup: a page where settings are picked from a tree of the tabs, a
 * tab that shows the picked ones, and the variable that keeps them between boots. Most checks go
 * through Favourites, which reads the list setup holds in memory, while kMyFav shows what was
 * stored. An edit reaches the variable only through a save, so tests about persistence run one
 * boot inside PowerCycle and look at the variable or a new SetupRig afterwards. The focus tests
 * compare pixels, because a focus can be set correctly and still not be visible.
 */
#include <gmock/gmock.h>

#include "frontend/items/page_stack.h"
#include "frontend/pages/favourites/favourite_list.h"
#include "frontend/pages/favourites/tree_map.h"
#include "frontend/questions/question_items.h"
#include "generated/board_ids.h"
#include "platform/algorithm.h"
#include "platform/text.h"
#include "tests/support/frontend/setup_rig.h"

namespace host {
namespace {

using testing::Contains;
using testing::IsEmpty;
using testing::Not;

// The list is stored as three 16-bit numbers for each favourite, so one entry takes 6 bytes and
// two entries make six numbers. The second number is the id of the prompt and the third names a
// form.
constexpr Variable kMyFav{u"MyFav", "4034591C-48EA-4CDC-864F-E7CB61CFD0F2"_guid};
constexpr KeyChord kF4 = ScanKey(SCAN_F4);

// Gives the prompts in the order of the list, from the list in memory, so edits that are not saved
// yet are included.
std::vector<std::u16string> Favourites() {
  std::vector<std::u16string> prompts;
  for (const auto* control : frontend::FavouriteControls()) prompts.push_back(frontend::PromptOf(*control));
  return prompts;
}

// Needs the tabs to be in reach, so callers leave the favourites page with Escape first. Enter
// confirms the question that saving asks.
void SaveAndExit(SetupRig& setup) { setup.OpenTab(u"Exit").Open(u"Save Changes & Exit").Press(kEnter); }

TEST(Favourites, OneIsPickedFromTheTreeEditedOnTheTabAndKept) {
  ASSERT_TRUE(PowerCycle([] {
    SetupRig setup;
    setup.AddBootOption(0, u"Debian");
    setup.Enter().Press(kF3).Click(u"Delete All").Click(u"Advanced").Click(u"CPU Configuration");
    EXPECT_FALSE(setup.Shows(u"IOMMU"));
    // Right opens the branch, which puts IOMMU two rows down. The first Enter adds it, and the
    // second must not add it again, as the single entry below shows.
    setup.Press(kRight).Press(kDown, 2).Press(kEnter, 2).Screenshot("favourites_page");
    EXPECT_TRUE(setup.Shows(u"Confine each device"));
    EXPECT_THAT(Favourites(), testing::ElementsAre(u"IOMMU"));

    setup.Press(kEscape).OpenTab(u"My Favorites").Choose(u"IOMMU", u"Enabled").Screenshot("favourites_tab");
    SaveAndExit(setup);
  }));
  // One favourite is stored, three numbers of two bytes each.
  EXPECT_EQ(kMyFav.Read().size(), 6U);

  SetupRig setup;
  // F4 leads from the entry in the list to the page where the setting lives, with the focus on its
  // row.
  setup.Enter().Press(kF3).Click(u"IOMMU").Press(kF4);
  EXPECT_TRUE(setup.Shows(u"Advanced\\CPU Configuration"));
  EXPECT_EQ(setup.Focused(), u"IOMMU");
  EXPECT_EQ(setup.ValueOf(u"IOMMU"), u"Enabled");
}

TEST(Favourites, TheirTabLeavesASubPageOnlyAfterAnEdit) {
  SetupRig setup;
  setup.Enter().Press(kF3).Click(u"Delete All").Click(u"Advanced").Click(u"CPU Configuration").Press(kEnter);
  // CPU Configuration is a link, so opening it from the tab leads to a sub-page below the
  // favourites.
  setup.Press(kEscape).OpenTab(u"My Favorites").Open(u"CPU Configuration");
  // The list has not changed, so coming back from another tab must still show the sub-page that
  // was left open.
  EXPECT_TRUE(setup.Click(u"Main").Click(u"My Favorites").Shows(u"IOMMU"));
  // Recovering the defaults changes the list, so the sub-page is given up and the tab shows the
  // list itself again.
  setup.Click(u"Main").Press(kF3).Click(u"Recover Default").Press(kEscape);
  EXPECT_TRUE(setup.Click(u"My Favorites").Shows(u"Memory Frequency"));
}

TEST(Favourites, AListThatWasEmptiedStaysEmptyUntilTheDefaultsAreRecovered) {
  ASSERT_TRUE(PowerCycle([] {
    SetupRig setup;
    setup.AddBootOption(0, u"Debian");
    setup.Enter().Press(kF3).Click(u"Memory Frequency");
    // The count is taken before the first press, so there is one Delete for each entry. This
    // empties the list entry by entry rather than through Delete All.
    setup.Press(kDelete, Favourites().size()).Press(kEscape);
    EXPECT_THAT(Favourites(), IsEmpty());
    SaveAndExit(setup);
  }));

  SetupRig setup;
  setup.Enter();
  // An empty list that was saved must be told from one that was never stored, or the defaults
  // would come back here.
  EXPECT_THAT(Favourites(), IsEmpty());
  setup.Press(kF3).Click(u"Recover Default");
  EXPECT_TRUE(setup.Shows(u"Memory Frequency"));
}

TEST(Favourites, ADeleteAllThatIsNotSavedChangesNothing) {
  constexpr Variable kAllDeleted{u"CheckFavDelAll", "4034591C-48EA-4CDC-864F-E7CB61CFD0F2"_guid};
  ASSERT_TRUE(PowerCycle([] {
    SetupRig setup;
    setup.AddBootOption(0, u"Debian");
    setup.Enter().Press(kF3).Click(u"Delete All").Click(u"Advanced").Click(u"CPU Configuration").Press(kEnter);
    // The list is filled again and emptied once more, then the boot ends without a save, so none
    // of it may reach a variable.
    setup.Click(u"Recover Default").Click(u"Delete All").Press(kEscape);
    EXPECT_THAT(Favourites(), IsEmpty());
  }));
  EXPECT_TRUE(kAllDeleted.Read().empty());

  SetupRig setup;
  setup.Enter();
  // The next boot still finds its default entries, since the deletion existed only in memory.
  EXPECT_THAT(Favourites(), Contains(u"Memory Frequency"));
}

TEST(Favourites, PreviousValuesTakeBackTheEditsOfTheList) {
  constexpr Variable kAllDeleted{u"CheckFavDelAll", "4034591C-48EA-4CDC-864F-E7CB61CFD0F2"_guid};
  // Plain function pointers are enough, as the edits capture nothing and work on the rig they are
  // given.
  const struct {
    const char* what;
    void (*edit)(SetupRig&);
  } cases[] = {
      {"one added and one removed",
       [](SetupRig& setup) { setup.Click(u"Main").Click(u"System Date").Click(u"Memory Frequency").Press(kDelete); }},
      {"all deleted", [](SetupRig& setup) { setup.Click(u"Delete All"); }},
  };
  for (const auto& c : cases) {
    // This boot saves without editing, so that the variable exists and its bytes can serve as the
    // reference for the second boot.
    ASSERT_TRUE(PowerCycle([] {
      SetupRig setup;
      setup.AddBootOption(0, u"Debian");
      EXPECT_TRUE(setup.Enter().Press(kF10).Press(kEnter).WasReset());
    }));
    const std::vector<uint8_t> saved = ToVector(kMyFav.Read());
    ASSERT_TRUE(PowerCycle([&] {
      SetupRig setup;
      setup.Enter().Press(kF3);
      c.edit(setup);
      EXPECT_THAT(Favourites(), Not(Contains(u"Memory Frequency"))) << c.what;
      // Escape leaves the favourites page, then F2 and Enter take back the changes made since the
      // last save, the list included.
      setup.Press(kEscape).Press(kF2).Press(kEnter);
      EXPECT_THAT(Favourites(), Contains(u"Memory Frequency")) << c.what;
      EXPECT_THAT(Favourites(), Not(Contains(u"System Date"))) << c.what;
      EXPECT_TRUE(setup.Press(kF10).Press(kEnter).WasReset()) << c.what;
    }));
    // Saving after the edits were taken back must write the same bytes, order included.
    EXPECT_EQ(ToVector(kMyFav.Read()), saved) << c.what;
    // The mark may be absent or hold another value, and both pass; only a 1 would say that the
    // list had been deleted.
    EXPECT_NE(kAllDeleted.ReadAs<uint8_t>(), std::optional<uint8_t>{1}) << c.what;
  }
}

TEST(Favourites, AnEntryWhoseSettingIsGoneIsDroppedAsTheListIsRead) {
  // One stored entry with a real form but ids that match no setting in it.
  const uint16_t gone[] = {0x7777, 0x7777, HiiId(BoardForm::Tuning)};
  SetupRig setup;
  setup.AddBootOption(0, u"Debian");
  EXPECT_EQ(kMyFav.WriteAs(gone), EFI_SUCCESS);
  setup.Enter().Press(kF3).Click(u"Security").Press(kEnter).Press(kEscape);
  EXPECT_THAT(Favourites(), testing::ElementsAre(u"Security"));
  SaveAndExit(setup);
  // Only Security is written back. Had the lost entry been kept, the variable would hold 12 bytes
  // instead of 6.
  EXPECT_EQ(kMyFav.Read().size(), 6U);
}

const engine::CONTROL_RECORD& ControlPrompted(std::u16string_view prompt) {
  // The prompt has to be one that the model contains, since callers get a reference to the record
  // found.
  const auto* found = FindIf(engine::Model().controls,
                             [&](const engine::CONTROL_RECORD& c) { return frontend::PromptOf(c) == prompt; });
  EXPECT_TRUE(found) << Narrow(prompt);
  return *found;
}

/// One boot that leaves ErP Ready and Security alone on the stored list.
void StoreTwoFavourites() {
  SetupRig setup;
  setup.AddBootOption(0, u"Debian");
  setup.Enter().Press(kF3).Click(u"Delete All");
  // The favourites are added directly instead of through the tree. The order matters, because a
  // later test changes the first stored entry and takes it to be ErP Ready.
  EXPECT_TRUE(frontend::AddFavourite(ControlPrompted(u"ErP Ready")));
  EXPECT_TRUE(frontend::AddFavourite(ControlPrompted(u"Security")));
  SaveAndExit(setup.Press(kEscape));
}

TEST(Favourites, ASettingIsStillFoundOnceAnUpdateHasRenumberedItsPrompt) {
  ASSERT_TRUE(PowerCycle(StoreTwoFavourites));
  // The next firmware lists three strings more above ErP Ready's prompt; a link's prompt has an id that never moves.
  std::vector<uint16_t> stored = kMyFav.ReadList<uint16_t>();
  ASSERT_EQ(stored.size(), 6u);
  // Index 1 is the prompt id of the first entry, ErP Ready. Its other two numbers stay as they
  // were, and the setting has to be found through them.
  stored[1] += 3;
  ASSERT_EQ(kMyFav.Write(BytesIn(stored)), EFI_SUCCESS);

  SetupRig setup;
  setup.Enter();
  EXPECT_THAT(Favourites(), testing::ElementsAre(u"ErP Ready", u"Security"));
  // Adding and removing must both recognise the entry although its stored prompt id was moved by
  // three.
  EXPECT_FALSE(frontend::AddFavourite(ControlPrompted(u"ErP Ready"))) << "it is one already";
  frontend::RemoveFavourite(ControlPrompted(u"ErP Ready"));
  EXPECT_THAT(Favourites(), testing::ElementsAre(u"Security"));
}

TEST(Favourites, PlusAddsFromTheTreeAndXRemovesFromTheListAsTheHelpSays) {
  SetupRig setup;
  setup.Enter().Press(kF3);
  EXPECT_TRUE(setup.Shows(u"\"+\" or Enter: add"));
  setup.Click(u"System Date").Type(u"+");
  EXPECT_THAT(Favourites(), Contains(u"System Date"));
  setup.Click(u"Memory Frequency").Type(u"x");
  EXPECT_THAT(Favourites(), Not(Contains(u"Memory Frequency")));
  EXPECT_THAT(Favourites(), Contains(u"System Date"));
}

TEST(Favourites, XAndDeleteRemoveARowOfTheTreeFromTheListToo) {
  for (const KeyChord key : {CharKey(u'x'), CharKey(u'X'), kDelete}) {
    // No boot here saves, so each key starts with the same list.
    ASSERT_TRUE(PowerCycle([&] {
      SetupRig setup;
      setup.Enter().Press(kF3).Click(u"System Date").Type(u"+");
      ASSERT_THAT(Favourites(), Contains(u"System Date"));
      const size_t others = Favourites().size() - 1;
      setup.Press(key);
      EXPECT_THAT(Favourites(), Not(Contains(u"System Date")));
      EXPECT_EQ(Favourites().size(), others);
      // The prompt must be left once, for the row of the tree; a second one would be an entry the
      // list still draws.
      EXPECT_THAT(setup.Texts(), Contains(u"System Date").Times(1)) << "the list still shows it";
      // The focus is still on the tree's row, which is no longer a favourite, so the key has
      // nothing to remove and must leave the other entries alone.
      setup.Press(key);
      EXPECT_EQ(Favourites().size(), others) << "a second press removed another";
    }));
  }
}

/// The pixels of an area of the screen.
std::vector<uint32_t> PixelsOf(const ui::kit::PixelRect& area) {
  return gDisplay.Area(area.left, area.top, area.right, area.bottom);
}

TEST(Favourites, TabShowsTheFocusInAListThatWasStoredBeforeSetupStarted) {
  ASSERT_TRUE(PowerCycle(StoreTwoFavourites));
  for (const KeyChord key : {kTab, kShiftTab}) {
    ASSERT_TRUE(PowerCycle([&] {
      SetupRig setup;
      setup.Enter().Press(kF3);
      // Stops at whichever entry comes first, since Tab and Shift+Tab may enter the list at
      // different ends. Ten presses without success are caught by the assertion below.
      for (int step = 0; step < 10 && setup.Focused() != u"ErP Ready" && setup.Focused() != u"Security"; ++step)
        setup.Press(key);
      const std::u16string focused = setup.Focused();
      ASSERT_THAT(Favourites(), Contains(focused)) << "Tab never reached the list";
      const ui::kit::PixelRect area = frontend::FocusedItem()->view->GetBounds();
      // Taken with the focus on the entry. The same area is read again after the focus has moved
      // on, and equal pixels would mean that the focus was never drawn.
      const std::vector<uint32_t> lit = PixelsOf(area);
      setup.Screenshot("favourites_list_focused_by_tab");
      setup.Press(key);
      EXPECT_NE(PixelsOf(area), lit) << "no focus to be seen on " << Narrow(focused);
    }));
  }
}

void AddEveryRow(const std::vector<frontend::TreeMapRow>& rows) {
  for (const frontend::TreeMapRow& row : rows) {
    // The result is ignored on purpose, because a setting that is already listed is refused. A row
    // goes in before its children.
    frontend::AddFavourite(*row.control);
    AddEveryRow(row.children);
  }
}

/// A boot that stores every setting of the tree map as a favourite: far more than the list has room for.
void StoreEveryRowOfTheTreeMap() {
  SetupRig setup;
  setup.AddBootOption(0, u"Debian");
  setup.Enter();
  for (const engine::PAGE_RECORD* tab : frontend::TreeMapTabs()) AddEveryRow(frontend::BuildTreeMap(*tab));
  SaveAndExit(setup);
}

/// An entry of the list, rather than the row of the tree that names the same setting.
bool IsFavouriteEntry(const frontend::ITEM_NODE& item) { return item.record.type == ui::WidgetType::IconTextButton; }

TEST(Favourites, TabBringsTheFocusIntoSightInAListLongerThanItsPanel) {
  // Stored once for all the cases, as none of the boots below saves anything.
  ASSERT_TRUE(PowerCycle(StoreEveryRowOfTheTreeMap));
  const struct {
    const char* what;
    KeyChord key;
    bool barAtTheEnd;
  } cases[] = {
      {"Tab into the list as it opens", kTab, false},
      {"Shift+Tab, which comes to its last entry", kShiftTab, false},
      {"Tab once the scroll bar has shown the end", kTab, true},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(PowerCycle([&] {
      SetupRig setup;
      setup.Enter().Press(kF3);
      const frontend::ITEM_NODE* first = frontend::FindItem(*frontend::ShownPage(), IsFavouriteEntry);
      ASSERT_TRUE(first);
      // The view that clips the entries is the panel, so its bounds are the part of the list that
      // can be seen.
      const ui::kit::PixelRect sight = first->view->GetClipAncestor()->GetBounds();
      // The entries together must be more than twice as high as the panel, or the focus could be
      // in sight without any scrolling and the test would prove nothing.
      ASSERT_GT(first->parent->children.size() * first->view->GetHeight(), 2u * sight.Height()) << "the list fits";
      // The thumb of the list's scroll bar runs down its right edge.
      const int bar = sight.right - 9;
      // Scrolling to the end first moves the top entries out of sight, so Tab has to work from a
      // list that is not at its start.
      if (c.barAtTheEnd) setup.Drag({bar, sight.top + 20}, {bar, sight.bottom});
      // There may be no focused item at all, so that is checked before its type is looked at.
      for (int step = 0; step < 10 && !(frontend::FocusedItem() && IsFavouriteEntry(*frontend::FocusedItem())); ++step)
        setup.Press(c.key);
      ASSERT_TRUE(frontend::FocusedItem() && IsFavouriteEntry(*frontend::FocusedItem())) << c.what << ": never reached";
      const std::u16string focused = setup.Focused();
      const ui::kit::PixelRect area = frontend::FocusedItem()->view->GetBounds();
      setup.Screenshot("favourites_long_list_focused");
      // The intersection equals the entry only if the whole of it lies inside the panel; an entry
      // cut off at an edge fails too.
      ASSERT_TRUE(area.Intersection(sight) == area) << c.what << ": " << Narrow(focused) << " is out of sight";
      const std::vector<uint32_t> lit = PixelsOf(area);
      setup.Press(c.key);
      EXPECT_NE(PixelsOf(area), lit) << c.what << ": no focus to be seen on " << Narrow(focused);
    }));
  }
}

TEST(Favourites, TabGoesOnFromTheTreeAfterPlusAsBeforeAndReachesTheNewEntry) {
  SetupRig setup;
  setup.Enter().Press(kF3);
  ASSERT_EQ(setup.Focused(), u"System Date");
  // Notes where Tab leads from the tree while the list is unchanged, then Shift+Tab goes back to
  // the same row before the entry is added.
  const std::u16string afterTheTree = setup.Press(kTab).Focused();
  setup.Press(kShiftTab).Type(u"+");
  // A new favourite goes to the end of the list.
  ASSERT_EQ(Favourites().back(), u"System Date");
  EXPECT_EQ(setup.Press(kTab).Focused(), afterTheTree);
  setup.Press(kTab);
  // The row of the tree has the same text, so the type of the item is checked as well to prove
  // that the focus is in the list.
  EXPECT_TRUE(frontend::FocusedItem() && IsFavouriteEntry(*frontend::FocusedItem()));
  EXPECT_EQ(setup.Focused(), u"System Date") << "the list is entered at another entry than the new one";
}

TEST(Favourites, ExpandAllTurnsIntoCollapseAllAndTheKeyboardReachesEveryPane) {
  SetupRig setup;
  setup.Enter().Press(kF3).Click(u"Advanced").Click(u"expand all").Screenshot("favourites_expanded");
  EXPECT_TRUE(setup.Shows(u"IOMMU"));
  // The button keeps the focus while its text changes, so a second press would undo the first.
  EXPECT_EQ(setup.Focused(), u"collapse all");
  // From the button, Left and Enter alone have to be enough to hide IOMMU again.
  setup.Press(kLeft).Press(kEnter);
  EXPECT_FALSE(setup.Shows(u"IOMMU"));

  setup.Click(u"collapse all");
  EXPECT_THAT(setup.Texts(), Not(Contains(u"Serial Port")));
  std::vector<std::u16string> visited;
  for (int pane = 0; pane < 5; ++pane) visited.push_back(setup.Press(kTab).Focused());
  // Five presses must meet these three stops in whatever order, one for each part of the page that
  // the keyboard has to reach.
  EXPECT_THAT(visited, testing::IsSupersetOf({u"Recover Default", u"Advanced", u"expand all"}));
}

}  // namespace
}  // namespace host
