// Setup in each of its languages.
#include "engine/core/strings.h"
#include "engine/forms/model.h"
#include "frontend/pages/advanced/advanced_mode.h"
#include "frontend/pages/advanced/page_tree.h"
#include "generated/board_ids.h"
#include "platform/language.h"
#include "tests/support/frontend/setup_rig.h"
#include "ui/screen.h"

namespace host {
namespace {

/// The texts that stick out of a view which cuts them off, or of the screen, sideways.
std::vector<std::u16string> CutTexts(const ui::CView& view) {
  std::vector<std::u16string> cut;
  if (!view.GetVisible()) return cut;
  if (const auto* text = ui::ElementAs<ui::CTextView>(&view); text && !text->GetText().empty()) {
    for (const ui::CView* clip = view.GetClipAncestor(); clip && cut.empty(); clip = clip->GetClipAncestor()) {
      const ui::kit::PixelRect own = view.GetBounds(), room = clip->GetBounds();
      if (view.GetAutoSize() && (own.left < room.left || own.right > room.right)) cut.push_back(text->GetText());
    }
  }
  for (const ui::CView& child : view.Children()) {
    for (std::u16string& text : CutTexts(child)) cut.push_back(std::move(text));
  }
  return cut;
}

TEST(ChoosingALanguage, RedrawsTheTextsAtOnceAndOutlastsARestart) {
  ASSERT_TRUE(PowerCycle([] {
    SetupRig setup;
    setup.Enter().Click(u"English").Click(u"日本語").Wait(1000);
    for (const char16_t* text : {u"BIOS 情報", u"お気に入り(F3)", u"曜日"}) EXPECT_TRUE(setup.Shows(text));
    setup.Press(kF10).Press(kEnter);
  }));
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
    EXPECT_EQ(kPlatformLang.Write(ByteWriter().Text("ja-JP").View()), EFI_SUCCESS);
    SetupRig setup;
    setup.Enter().Click(u"前回の変更");
    EXPECT_TRUE(setup.Shows(u"ファームウェア TPM [無効]->[有効]"));
  }));
}

struct Language : testing::TestWithParam<std::string> {};

TEST_P(Language, NoTitleIsCutOff) {
  SetupRig setup;
  setup.AddBootOption(0, u"Debian");
  EXPECT_EQ(kPlatformLang.Write(ByteWriter().Text(GetParam()).View()), EFI_SUCCESS);
  const auto look = [&](const std::string& page) {
    setup.Screenshot(GetParam() + "_" + page);
    EXPECT_EQ(CutTexts(*ui::CScreen::GetInstance().RootView()), std::vector<std::u16string>()) << page;
  };

  setup.EnterStartPage();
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
  const auto look = [&](const std::string& page) {
    const std::vector<std::u16string> cut = CutTexts(*ui::CScreen::GetInstance().RootView());
    EXPECT_EQ(cut, std::vector<std::u16string>()) << page;
    if (!cut.empty()) setup.Screenshot(shot + page);
  };

  setup.EnterStartPage();
  look("dashboard");
  setup.Press(kF8);
  look("boot_menu");
  setup.Press(kEscape).Press(kF6);
  look("fans");
  setup.Press(kEscape).Press(kF7);
  // A page opened from the favourites stays on their tab, so they come first and alone.
  setup.Call([] {
    frontend::SwitchAdvancedPage(engine::FindPageByFormSetAndFormId(kMainFormSetGuid, BoardForm::Favourites)->index);
  });
  look("favourites_tab");
  setup.Press(kRight);
  for (const engine::PAGE_RECORD& page : engine::Model().pages) {
    if (!frontend::LivePage(page.index) || page.formId == BoardForm::Favourites) continue;
    setup.Call([&] { frontend::SwitchAdvancedPage(page.index); });
    look("page_" + std::to_string(page.formId));
  }
  for (const KeyChord key : {kF1, kF2, kF5, kF10, kF3}) {
    setup.Press(key);
    look("key_" + std::to_string(key.scanCode));
    setup.Press(kEscape);
  }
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
  setup.Enter().Open(u"Security").Press(kEnter).Type(u"Secret").Press(kEnter).Type(u"Secret").Press(kEnter, 2);
  if (std::string_view(language) != kDefaultLanguage) setup.Click(u"English").Click(name);
  setup.Press(kF10).Screenshot(std::string("other_changes_") + language + "_" + std::to_string(height));
  EXPECT_TRUE(setup.Shows(engine::Text(Str::OtherChanges)));
  EXPECT_EQ(CutTexts(*ui::CScreen::GetInstance().RootView()), std::vector<std::u16string>());
}

INSTANTIATE_TEST_SUITE_P(Some, SaveBox,
                         testing::Combine(testing::Values(Named("en-US", u"English"), Named("fr-FR", u"Français"),
                                                          Named("ru-RU", u"Русский")),
                                          testing::Values(768u, 600u)));

INSTANTIATE_TEST_SUITE_P(Widest, LongLanguage,
                         testing::Combine(testing::Values("de-DE", "ja-JP"), testing::Values(768u, 600u)));

INSTANTIATE_TEST_SUITE_P(Each, Language,
                         testing::Values("en-US", "fr-FR", "zh-cht", "chs", "ja-JP", "de-DE", "es-ES", "ru-RU",
                                         "ko-KR"));

}  // namespace
}  // namespace host
