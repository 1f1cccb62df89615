// Setup in each of its languages.
#include <set>

#include "engine/core/strings.h"
#include "engine/forms/model.h"
#include "frontend/items/page_stack.h"
#include "frontend/pages/advanced/advanced_mode.h"
#include "frontend/pages/advanced/page_tree.h"
#include "generated/board_ids.h"
#include "platform/language.h"
#include "platform/text.h"
#include "tests/support/frontend/setup_rig.h"
#include "ui/application.h"
#include "ui/screen.h"

namespace host {
namespace {

/// The texts that stick out of a view which cuts them off, or of the screen, sideways.
std::vector<std::u16string> CutTexts(const ui::CView& view) {
  std::vector<std::u16string> cut;
  // Ends the search for the whole subtree, as the children of a hidden view are not shown either.
  if (!view.GetVisible()) return cut;
  if (const auto* text = ui::ElementAs<ui::CTextView>(&view); text && !text->GetText().empty()) {
    // Goes outwards through all clipping views, since a text may fit the nearest one and be cut by
    // one further out. It stops at the first that cuts, so a text is reported once.
    for (const ui::CView* clip = view.GetClipAncestor(); clip && cut.empty(); clip = clip->GetClipAncestor()) {
      const ui::kit::PixelRect own = view.GetBounds(), room = clip->GetBounds();
      // Looks at views that size themselves to their text, whose bounds tell how wide it is. A
      // text from 10 to 210 in a room that ends at 200 is reported; one that is too low or too
      // high is not, as the comparison is sideways only.
      if (view.GetAutoSize() && (own.left < room.left || own.right > room.right)) cut.push_back(text->GetText());
    }
  }
  for (const ui::CView& child : view.Children()) {
    for (std::u16string& text : CutTexts(child)) cut.push_back(std::move(text));
  }
  return cut;
}

/// The English of our own texts that `language` words otherwise.
std::set<std::u16string> OwnEnglish(const std::string& language) {
  std::set<std::u16string> english;
  // The counter is wider than a string id on purpose: a 16-bit one would wrap from 65,535 to 0 and
  // the loop would not end.
  for (uint32_t id = 1; id <= UINT16_MAX; ++id) {
    const auto own = engine::GetHiiString(engine::gEngineStrings, static_cast<EFI_STRING_ID>(id), kDefaultLanguage);
    const auto translated =
        own ? engine::GetHiiString(engine::gEngineStrings, static_cast<EFI_STRING_ID>(id), language) : std::nullopt;
    // A text worded alike in both languages is left out, or it would later be taken for one that
    // was not translated.
    if (translated && *translated != *own) english.insert(*own);
  }
  return english;
}

// Compares whole texts, so an English phrase within a longer text is not found.
std::vector<std::u16string> LeftInEnglish(const SetupRig& setup, const std::set<std::u16string>& english) {
  std::vector<std::u16string> left;
  for (const std::u16string& text : setup.Texts()) {
    if (english.contains(text)) left.push_back(text);
  }
  return left;
}

std::vector<uint32_t> PixelsOf(const ui::kit::PixelRect& box) {
  std::vector<uint32_t> pixels;
  // Keeps to the part of the box on the display, as a view may reach beyond its edges and there
  // are no pixels to read there.
  for (int y = std::max(box.top, 0); y < std::min<int>(box.bottom, gDisplay.current.height); ++y) {
    for (int x = std::max(box.left, 0); x < std::min<int>(box.right, gDisplay.current.width); ++x)
      pixels.push_back(gDisplay.At(x, y));
  }
  return pixels;
}

/// Steps the focus with `key` through the page in front, until it stops or comes round, and names each stop that looks
/// no different once the focus has left it.
std::vector<std::string> UnseenStops(SetupRig& setup, KeyChord key) {
  // Ends the walk even if the focus neither stops nor comes back to where it began.
  constexpr int kMostStops = 60;
  std::vector<std::string> unseen;
  // Kept to compare addresses and never followed, so it does not matter if the view is gone by the
  // end of the walk.
  const ui::CView* first = ui::App().FocusChain().Focused();
  for (int stop = 0; stop < kMostStops; ++stop) {
    // A weak reference, because the key may make the page rebuild its views and destroy this one.
    const ui::Weak<ui::CView> focused = ui::App().FocusChain().Focused();
    if (!focused) break;
    const ui::kit::PixelRect box = focused->GetBounds();
    // Taken before the key is pressed, while the view still has the focus; afterwards there would
    // be nothing to compare with.
    const std::vector<uint32_t> lit = PixelsOf(box);
    const std::u16string name = setup.Focused();
    setup.Press(key);
    const ui::CView* next = ui::App().FocusChain().Focused();
    if (next == focused) break;
    // The pixels can be compared only if the view still exists and has not moved, for instance by
    // scrolling. Equal pixels then mean that the focus could not be seen there.
    if (focused && focused->GetBounds() == box && PixelsOf(box) == lit) unseen.push_back(Narrow(name));
    // Tested after the comparison, so that the last stop before the round closes is judged as
    // well.
    if (next == first) break;
  }
  return unseen;
}

TEST(ChoosingALanguage, RedrawsTheTextsAtOnceAndOutlastsARestart) {
  ASSERT_TRUE(PowerCycle([] {
    SetupRig setup;
    setup.Enter().Click(u"English").Click(u"日本語").Wait(1000);
    for (const char16_t* text : {u"BIOS 情報", u"お気に入り(F3)", u"曜日"}) EXPECT_TRUE(setup.Shows(text));
    setup.Press(kF10).Press(kEnter);
  }));
  // A new rig that chooses no language: the Japanese text can come only from what the first one
  // stored.
  EXPECT_TRUE(SetupRig().EnterStartPage().Shows(u"起動の優先順位"));
}

TEST(ChoosingALanguage, NamesTheChangesInIt) {
  ASSERT_TRUE(PowerCycle([] {
    SetupRig setup;
    setup.Enter()
        .Click(u"English")
        .Click(u"Deutsch")
        .Wait(1000)
        .Click(u"Erweitert")
        .Choose(u"Firmware-TPM", u"Aktiviert")
        .Press(kF10);
    EXPECT_TRUE(setup.Shows(u"Firmware-TPM [Deaktiviert]->[Aktiviert]"));
    setup.Press(kEnter);
  }));
  ASSERT_TRUE(PowerCycle([] {
    // Changes the language between two starts without using setup, so that the change saved in
    // German is read by a setup in Japanese.
    EXPECT_EQ(kPlatformLang.Write(ByteWriter().Text("ja-JP").View()), EFI_SUCCESS);
    SetupRig setup;
    setup.Enter().Click(u"前回の変更");
    // Setting and values appear in the language of the reader, not in the one in which they were
    // saved.
    EXPECT_TRUE(setup.Shows(u"ファームウェア TPM [無効]->[有効]"));
  }));
}

struct Language : testing::TestWithParam<std::string> {};

TEST_P(Language, NoTitleIsCutOff) {
  SetupRig setup;
  setup.AddBootOption(0, u"Debian");
  // Written before setup starts, which takes its language from this variable.
  EXPECT_EQ(kPlatformLang.Write(ByteWriter().Text(GetParam()).View()), EFI_SUCCESS);
  const auto look = [&](const std::string& page) {
    setup.Screenshot(GetParam() + "_" + page);
    EXPECT_EQ(CutTexts(*ui::CScreen::GetInstance().RootView()), std::vector<std::u16string>()) << page;
  };

  setup.EnterStartPage();
  // The English heading must be there for English and for no other language. Without this, a
  // language that was not taken up would leave every page in English and the checks for cut texts
  // would prove nothing about it.
  EXPECT_EQ(static_cast<bool>(setup.Shows(u"Boot Priority")), GetParam() == kDefaultLanguage);
  look("dashboard");
  setup.Press(kF6);
  look("fans");
  setup.Press(kEscape).Press(kF7).Press(kRight).Wait(500);
  look("tuning");
  setup.Press(kF3);
  look("favourites");
  setup.Press(kEscape).Press(kF5);
  look("box");
}

struct LongLanguage : testing::TestWithParam<std::tuple<const char*, uint32_t>> {};

TEST_P(LongLanguage, EveryPageShowsItsTextsWhole) {
  const auto [language, height] = GetParam();
  SetupRig setup({1024, height});
  setup.AddBootOption(0, u"Debian");
  EXPECT_EQ(kPlatformLang.Write(ByteWriter().Text(language).View()), EFI_SUCCESS);
  const std::string shot = std::string(language) + "_" + std::to_string(height) + "_";
  // Still empty here; `look` holds a reference to it and sees the texts once setup has started and
  // they were collected.
  std::set<std::u16string> english;
  const auto look = [&](const std::string& page) {
    const std::vector<std::u16string> cut = CutTexts(*ui::CScreen::GetInstance().RootView());
    EXPECT_EQ(cut, std::vector<std::u16string>()) << page;
    const std::vector<std::u16string> left = LeftInEnglish(setup, english);
    EXPECT_EQ(left, std::vector<std::u16string>()) << page;
    // Takes a picture only of a page that fails, as this test visits every live page.
    if (!cut.empty() || !left.empty()) setup.Screenshot(shot + page);
  };

  // The strings are read within the running setup. `language` is copied under its own name because
  // it is a structured binding, which not every compiler lets a lambda capture directly.
  setup.EnterStartPage().Call([&, language = language] { english = OwnEnglish(language); });
  look("dashboard");
  // The dashboard is walked with Tab and the pages below with Down. An empty list means that each
  // stop reached looked different with the focus.
  EXPECT_EQ(UnseenStops(setup, kTab), std::vector<std::string>()) << "dashboard";
  setup.Press(kF8);
  look("boot_menu");
  setup.Press(kEscape).Press(kF6);
  look("fans");
  setup.Press(kEscape).Press(kF7);
  // A page opened from the favourites stays on their tab, so they come first and alone.
  setup.Call([] {
    frontend::SwitchAdvancedPage(
        engine::FindPageByFormSetAndFormId(kMainFormSetGuid, HiiId(BoardForm::Favourites))->index);
  });
  look("favourites_tab");
  setup.Press(kRight);
  for (const engine::PAGE_RECORD& page : engine::Model().pages) {
    // Passes over pages that are not live, and over the favourites, which were looked at before
    // the loop.
    if (!frontend::LivePage(page.index) || page.formId == HiiId(BoardForm::Favourites)) continue;
    setup.Call([&] { frontend::SwitchAdvancedPage(page.index); });
    look("page_" + std::to_string(page.formId));
    EXPECT_EQ(UnseenStops(setup, kDown), std::vector<std::string>()) << page.formId;
  }
  // Returns to the main page, whichever page the loop ended on, because the items with the date
  // and time pickers are looked for there.
  setup.Call([] {
    frontend::SwitchAdvancedPage(engine::FindPageByFormSetAndFormId(kMainFormSetGuid, HiiId(BoardForm::Main))->index);
  });
  for (const ui::WidgetType picker : {ui::WidgetType::DatePicker, ui::WidgetType::TimePicker}) {
    setup.Call([picker] {
      // Finds the item by the type of its widget and not by its text, which differs with the
      // language.
      frontend::FocusItem(*frontend::FindItem(
          *frontend::ShownPage(), [picker](const frontend::ITEM_NODE& item) { return item.record.type == picker; }));
    });
    setup.Press(kEnter);
    look("picker_" + std::to_string(static_cast<int>(picker)));
    setup.Press(kEscape);
  }
  for (const KeyChord key : {kF1, kF2, kF5, kF10, kF3}) {
    setup.Press(key);
    look("key_" + std::to_string(key.scanCode));
    setup.Press(kEscape);
  }
  // With no box open any more, this Escape is meant for the page itself and brings up the question
  // about leaving.
  setup.Press(kEscape);
  look("leave");
}

/// A language by its code and by the name under which the title bar offers it.
using Named = std::tuple<const char*, const char16_t*>;

struct SaveBox : testing::TestWithParam<std::tuple<Named, uint32_t>> {};

TEST_P(SaveBox, SaysWholeThatOtherSettingsHaveChanged) {
  const auto [named, height] = GetParam();
  const auto [language, name] = named;
  SetupRig setup({1024, height});
  // Enters the same password twice, a change that the save box does not list as a setting but has
  // to mention. The English names work here because the language is chosen afterwards.
  setup.Enter().Open(u"Security").Press(kEnter).Type(u"Secret").Press(kEnter).Type(u"Secret").Press(kEnter, 2);
  // English is in use already and needs no choice; for the others the title bar is clicked under
  // its current name, then the new language.
  if (std::string_view(language) != kDefaultLanguage) setup.Click(u"English").Click(name);
  setup.Press(kF10).Screenshot(std::string("other_changes_") + language + "_" + std::to_string(height));
  // Fetches the sentence in the language now in use, so one comparison serves every row.
  EXPECT_TRUE(setup.Shows(engine::Text(Str::OtherChanges)));
  EXPECT_EQ(CutTexts(*ui::CScreen::GetInstance().RootView()), std::vector<std::u16string>());
}

// Three languages at two heights make six tests; the lower screen leaves less room for the box.
INSTANTIATE_TEST_SUITE_P(Some, SaveBox,
                         testing::Combine(testing::Values(Named("en-US", u"English"), Named("fr-FR", u"Français"),
                                                          Named("ru-RU", u"Русский")),
                                          testing::Values(768u, 600u)));

INSTANTIATE_TEST_SUITE_P(Widest, LongLanguage,
                         testing::Combine(testing::Values("de-DE", "ja-JP"), testing::Values(768u, 600u)));
// Those in which the pages were walked by keyboard alone and by pointer alone.
INSTANTIATE_TEST_SUITE_P(Walked, LongLanguage,
                         testing::Combine(testing::Values("ru-RU", "fr-FR"), testing::Values(768u, 600u)));

// Each language is tried here at the rig's own screen size on a few pages, while the longer walk
// through every page is kept to four of them.
INSTANTIATE_TEST_SUITE_P(Each, Language,
                         testing::Values("en-US", "fr-FR", "zh-cht", "chs", "ja-JP", "de-DE", "es-ES", "ru-RU",
                                         "ko-KR"));

}  // namespace
}  // namespace host
