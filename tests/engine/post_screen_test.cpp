/*
 * Runs the engine against a simulated display and console and checks what a user would see while
 * the machine starts. Text is judged by the rows of gConsole and its count of characters sent,
 * pictures by the pixels of gDisplay. Messages printed under the logo stay hidden until the Tab
 * key and some time have brought up the text screen, so those tests print first and then switch. A
 * display mode or logo file that should affect the start has to be set before StartEngine. A few
 * tests need no screen and cover a failed entry, the hook table and the version text.
 */
#include <gtest/gtest.h>

#include "engine/core/hooks.h"
#include "engine/core/post_manager.h"
#include "engine/core/screen/boot_graphics_table.h"
#include "engine/core/screen/graphics.h"
#include "engine/core/screen/text_metrics.h"
#include "engine/core/screen/text_screen.h"
#include "engine/core/version.h"
#include "platform/contracts/board_variables.h"
#include "platform/contracts/post_services.h"
#include "platform/protocol.h"
#include "tests/host/console.h"
#include "tests/host/hii.h"
#include "tests/support/engine/started_engine.h"

namespace engine {
namespace {

using host::gConsole;
using host::gDisplay;
using Lines = std::vector<std::u16string>;

// Goes to the text screen by a direct call, without the key press and the wait that a user's
// switch needs.
void StartOnTextScreen() {
  host::StartEngine();
  ASSERT_EQ(gPostManager.SwitchToPostScreen(), EFI_SUCCESS);
}

/// The bounds of the pixels that are not black.
std::array<size_t, 4> Painted() {
  // The minima start at the largest value and the maxima at zero, so a black screen gives
  // {SIZE_MAX, SIZE_MAX, 0, 0}. The right and bottom bounds are exclusive, which is why a right
  // bound of 0 tells the tests that nothing was drawn.
  std::array<size_t, 4> box{SIZE_MAX, SIZE_MAX, 0, 0};
  for (size_t i = 0; i < gDisplay.pixels.size(); ++i) {
    const size_t x = i % gDisplay.current.width, y = i / gDisplay.current.width;
    if (gDisplay.pixels[i] != 0)
      box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x + 1), std::max(box[3], y + 1)};
  }
  return box;
}

TEST(Entry, AFailedEntryLeavesNothingBehind) {
  // The test calls the entry point itself, so it takes on the image without StartEngine. The
  // counts are read after this step to leave its own effects out.
  host::BecomeImage(host::kSetupFile, "setup.hii");
  const size_t events = host::gRecords.openEvents, handles = EveryHandle().size();
  host::gFaults.installation = [](const EFI_GUID& guid) { return guid == POST_MANAGER_PROTOCOL::kGuid; };
  EXPECT_EQ(SetupEngineEntry(), EFI_OUT_OF_RESOURCES);
  EXPECT_EQ(host::gRecords.openEvents, events);
  EXPECT_EQ(EveryHandle().size(), handles);
  EXPECT_TRUE(host::AllHiiStrings().empty());
}

TEST(Hooks, AnEmptyRowRunsNothingAndAMissingOneTheDefault) {
  static std::string ran;
  // Saved has two handlers that run in order, Discarded has a row without handlers, and BeforeBoot
  // has no row. The default is thus used for BeforeBoot alone, which gives "ab!".
  const HOOK_TABLE::Rows<void()> rows = {{Hook::Saved, {[] { ran += 'a'; }, [] { ran += 'b'; }}},
                                         {Hook::Discarded, {}}};
  for (const Hook hook : {Hook::Saved, Hook::Discarded, Hook::BeforeBoot})
    InvokeHookWithArgs(rows, hook, [] { ran += '!'; });
  EXPECT_EQ(ran, "ab!");
}

TEST(TextScreen, WrapsAtBlanksAndCarriesColours) {
  const struct {
    const char16_t* text;
    size_t width;
    // A blank at the break is dropped, a longer word is cut at the width, and a line takes at
    // least one character. A carriage return with its line feed ends one line, and so does either
    // of them alone. Colour sequences take no width and are repeated on the following line.
    Lines lines;
  } cases[] = {
      {u"abc def", 4, {u"abc", u"def"}},
      {u"abcdefgh", 3, {u"abc", u"def", u"gh"}},
      {u"a\r\n\nb\rc", 9, {u"a", u"", u"b", u"c"}},
      {u"日本", 1, {u"日", u"本"}},
      {u"\x1B[1;31;40mab cd", 2, {u"\x1B[1;31;40mab", u"\x1B[1;31;40mcd"}},
  };
  for (const auto& c : cases) EXPECT_EQ(WrapText(c.text, c.width), c.lines);
  // Both the real escape character and its spelled-out form are removed, and so is a sequence that
  // the text's end cuts off.
  EXPECT_EQ(StripEscapeSequences(u"\x1B[1m\\x1b[0mAB\x1B[3"), u"AB");
}

TEST(TextScreen, SendsOnlyWhatChangedAndNeverScrolls) {
  StartOnTextScreen();
  // Counts the characters that one flush sends. The rows are marked dirty first, so a count of 0
  // means that the comparison with the console found no difference.
  const auto show = [](size_t column, size_t row, std::u16string_view text) {
    const size_t before = gConsole.charactersSent;
    DrawText(column, row, text, kPlainAttribute);
    MarkRowsDirty();
    FlushScreen();
    return gConsole.charactersSent - before;
  };
  show(0, 10, u"日本 \x1B[1;37;44mX");
  // The two wide characters fill columns 0 to 3 and the blank column 4, so X stands in column 5.
  // Bold white on blue becomes the attribute 0x1F.
  EXPECT_EQ(gConsole.rows[10][5].attribute, 0x1F);
  EXPECT_EQ(show(50, 11, u"y"), 1U);
  EXPECT_EQ(show(50, 11, u"y"), 0U);
  // 500 characters from column 90 run far past the end of the row. Row 10 would move if the
  // console scrolled.
  show(90, 30, std::u16string(500, u'z'));
  EXPECT_EQ(gConsole.Row(10), u"日本 X");

  // The wipe goes past the engine's drawing calls, yet the next flush has to restore the earlier
  // text.
  ClearConsole();
  show(0, 0, u"");
  EXPECT_EQ(gConsole.Row(10), u"日本 X") << "after the console was wiped";
}

TEST(PostMessages, WaitUnderTheLogoAndThenFollowEachOther) {
  host::StartEngine();
  for (int line = 1; line <= 30; ++line) gPostManager.PrintPostMessage(Format(u"line %d", line).c_str());
  EXPECT_FALSE(gConsole.Shows(u"line"));
  host::PressKey(CharKey(CHAR_TAB));
  host::AdvanceMs(600);
  EXPECT_EQ(gConsole.rows[0].size(), 100U) << "the reset left the grid's mode";
  EXPECT_EQ(gConsole.Row(4), u"line 10");
  EXPECT_EQ(gConsole.Row(24), u"line 30");
  EXPECT_NE(Painted()[2], 0U) << "the text screen's logo was erased";

  // The lone carriage return goes back to the row's start, so y replaces the first x and leaves
  // "yx". The 85 letters wrap after 80, although a row has 100 cells. The unwrapped pieces then
  // share one row.
  gPostManager.PrintPostMessage((u"xx\ry\r\n" + std::u16string(85, u'w')).c_str());
  for (const char16_t* piece : {u"abc", u"de", u"f"})
    gPostManager.PrintPostMessageEx(piece, POST_MANAGER_PROTOCOL::kUnwrapped);
  EXPECT_EQ((Lines{gConsole.Row(21), gConsole.Row(22), gConsole.Row(23), gConsole.Row(24)}),
            (Lines{u"yx", std::u16string(80, u'w'), u"wwwww", u"abcdef"}));
  EXPECT_EQ(gPostManager.SetPostCursorPosition(100, 0), EFI_UNSUPPORTED);
}

// Rows 4 to 24 of the text screen.
constexpr size_t kRowsUnderTheLogo = 21;

TEST(PostMessages, WhatADriverWritesUnderTheLogoWaitsForTheTextScreen) {
  host::StartEngine();
  const size_t sent = gConsole.charactersSent;
  auto* console = gST->ConOut;
  // More lines than fit under the logo, so the oldest must give way while the text is held back.
  for (int line = 1; line <= 35; ++line) console->OutputString(console, Format(u"driver line %d\r\n", line).c_str());
  EXPECT_EQ(console->SetCursorPosition(console, 0, 0), EFI_SUCCESS);
  EXPECT_EQ(console->ClearScreen(console), EFI_SUCCESS);
  EXPECT_EQ(gConsole.charactersSent, sent) << "the driver wrote over the logo";

  host::PressKey(CharKey(CHAR_TAB));
  host::AdvanceMs(600);
  EXPECT_TRUE(gConsole.Shows(u"driver line 35"));
  EXPECT_NE(Painted()[2], 0U) << "the text screen's logo was erased";
  console->OutputString(console, u"straight on");
  EXPECT_TRUE(gConsole.Shows(u"straight on")) << "the text screen holds the driver's text back";
}

TEST(PostMessages, ThoseThatEndTheirOwnLineTakeOneRowEach) {
  // One count fits under the logo and the other does not.
  for (const int count : {5, 30}) {
    EXPECT_TRUE(host::PowerCycle([count] {
      host::StartEngine();
      for (int line = 1; line <= count; ++line) gPostManager.PrintPostMessage(Format(u"line %d\r\n", line).c_str());
      host::PressKey(CharKey(CHAR_TAB));
      host::AdvanceMs(600);
      std::vector<size_t> rows;
      for (int line = 1; line <= count; ++line) {
        for (size_t row = 0; row < gConsole.rows.size(); ++row) {
          if (gConsole.Row(row) == Format(u"line %d", line)) rows.push_back(row);
        }
      }
      EXPECT_EQ(rows.size(), std::min<size_t>(count, kRowsUnderTheLogo)) << count << " messages";
      // A second line break per message would leave empty rows between them.
      for (size_t i = 1; i < rows.size(); ++i) EXPECT_EQ(rows[i], rows[i - 1] + 1) << count << " messages";
    })) << count
        << " messages";
  }
}

TEST(Graphics, PicturesArePlacedAndClipped) {
  host::StartEngine();
  BltImage white;
  ASSERT_EQ(white.Allocate(200, 100), EFI_SUCCESS);
  std::fill(white.pixels.begin(), white.pixels.end(), BltPixel{255, 255, 255});
  const struct {
    Placement placement;
    intptr_t x, y;
    // On the 1024 by 768 screen the right-bottom offsets count inwards: 1024 - 200 - 10 is 814.
    // Center puts the picture's middle at row 293, above the screen's middle, while LeftMiddle
    // starts at (768 - 100) / 2, which is 334. Parts outside the screen are cut off.
    std::array<size_t, 4> painted;
  } cases[] = {
      {Placement::Center, 0, 0, {412, 243, 612, 343}},
      {Placement::RightBottom, 10, 20, {814, 648, 1014, 748}},
      {Placement::Absolute, -50, 700, {0, 700, 150, 768}},
      {Placement::LeftMiddle, 1000, 0, {1000, 334, 1024, 434}},
      {Placement::Absolute, 2000, 0, {SIZE_MAX, SIZE_MAX, 0, 0}},
  };
  for (const auto& c : cases) {
    ClearGraphicsScreen();
    DrawBltBuffer(white, c.placement, c.x, c.y);
    EXPECT_EQ(Painted(), c.painted);
  }
}

TEST(Graphics, TheBootModeHasTheDisplaysShape) {
  host::StartEngine();
  gDisplay.SetModes({{1920, 1200}, {1280, 720}, {1024, 768}, {800, 600}});
  SelectBootGraphicsMode();
  EXPECT_EQ(gDisplay.current.width, 1024U) << "without an EDID";

  static uint8_t block[128];
  // An EDID splits each size into a low byte and four high bits. 1920 is 0x780 and gives 0x80 and
  // 0x70, and 1080 is 0x438 and gives 0x38 and 0x40. That is a 16:9 shape, which 1280 by 720
  // matches and 1920 by 1200 does not.
  std::tie(block[24], block[56], block[58], block[59], block[61]) =
      std::tuple(2, 1920 & 255, 1920 >> 8 << 4, 1080 & 255, 1080 >> 8 << 4);
  static const EFI_EDID_ACTIVE_PROTOCOL edid{sizeof block, block};
  EXPECT_EQ(InstallProtocol(edid, &HandlesWith(EFI_GRAPHICS_OUTPUT_PROTOCOL::kGuid)[0]), EFI_SUCCESS);
  SelectBootGraphicsMode();
  EXPECT_EQ(gDisplay.current.width, 1280U);
}

TEST(Logo, ItsTableStaysValidWhenTheScreenIsTaken) {
  StartOnTextScreen();
  // Empty records are dropped, so that the one table with content can be checked.
  std::erase(host::gRecords.acpiTables, std::vector<uint8_t>());
  ASSERT_EQ(host::gRecords.acpiTables.size(), 1U);
  // The bytes of an ACPI table must add up to 0 modulo 256, also after the switch to the text
  // screen.
  EXPECT_EQ(Checksum8(host::gRecords.acpiTables[0]), 0);
}

TEST(Logo, ADamagedOneDrawsNothing) {
  host::SetFirmwareFile(kBootLogoFile, host::ReadFile(SOURCE_FOLDER "/tests/fuzz/corpus/jpeg/422.jpg"));
  host::StartEngine();
  EXPECT_EQ(Painted()[2], 0U);
  EXPECT_TRUE(host::gRecords.acpiTables.empty());
}

TEST(Logo, OnAVeryLargeScreenThePromptIsAPicture) {
  gDisplay.SetModes({{3840, 2160}});
  host::StartEngine();
  EXPECT_GT(Painted()[3], 2000U);
}

TEST(Logo, TheBoardCanBlankTheLargeScreensPrompt) {
  gDisplay.SetModes({{3840, 1600}});
  host::StartEngine();
  // Going back to 1 shows that the item is read at each run of the hook and that blanking does not
  // last.
  for (const uint8_t promptItem : {1, 0, 1}) {
    std::vector<uint8_t> items = ToVector(kBoardItemControl.Read());
    items.at(7) = promptItem;
    ASSERT_EQ(kBoardItemControl.Write(items), EFI_SUCCESS);
    // The earlier picture is wiped so that the bounds tell about this run alone.
    std::fill(gDisplay.pixels.begin(), gDisplay.pixels.end(), 0);
    InvokeHook(Hook::QuietBootScreen);
    EXPECT_EQ(Painted()[3] > 1400, promptItem != 0) << int{promptItem};
  }
}

TEST(Version, ComesFromThePlatformOrIsBuiltIn) {
  host::StartEngine();
  // Static and changed later, because the handler reads it anew at each call.
  static const char* reply = "1.02.03";
  static const PLATFORM_VERSION_PROTOCOL platform{[](size_t, const char** text, size_t* size) EFIAPI {
    *size = std::strlen(*text = reply);
    return EFI_SUCCESS;
  }};
  EXPECT_EQ(InstallProtocol(platform), EFI_SUCCESS);
  FormatTitleVersionStrings();
  EXPECT_EQ(GetHiiString(Str::Version, "en-US"), u"Version 2.17.1246. Copyright (C) 2019 NORV");
  // The reply with three parts left the built-in version in the title. This one has four, and its
  // digits are read and printed as hexadecimal, so they come out unchanged.
  reply = "3.05.0042.2021";
  EXPECT_EQ(FormatVersionFromPlatform(u"%x.%02x.%04x %04x"), u"3.05.0042 2021");
}

}  // namespace
}  // namespace engine
