/*
 * Pins down the edge cases of small platform helpers: formatting, language choice, configuration
 * text, load options, shift keys and events. Most cases compare a returned value with a literal.
 * The log and event tests instead look at what the simulated host recorded, and the event test
 * moves the host's clock itself.
 */
#include <gtest/gtest.h>

#include "platform/algorithm.h"
#include "platform/config_text.h"
#include "platform/debug.h"
#include "platform/event.h"
#include "platform/keyboard.h"
#include "platform/language.h"
#include "platform/load_option.h"
#include "tests/host/host.h"

namespace {

TEST(Print, FormatsWhatWasPassedAndNothingElse) {
  // The argument's type counts as well as the letter: %s with a 7 prints 7. A missing argument and
  // a lone percent sign at the end print nothing.
  const std::pair<std::string, const char*> cases[] = {
      {Format("%d|%5d|%-4d|%03d|%u", -7, 42, 1, -5, -1), "-7|   42|1   |-05|4294967295"},
      {Format("%x %04X %lx %d", 0xAB, uint8_t{0xF}, -1L, INT64_MIN), "AB 000F FFFFFFFFFFFFFFFF -9223372036854775808"},
      {Format("%a/%s/%.2a/%c 100%%", "ab", u"cd", "xyz", 'q'), "ab/cd/xy/q 100%"},
      {Format("%r, %r, %r", EFI_SUCCESS, EFI_NOT_FOUND, EFI_STATUS{5}), "Success, Not Found, 5"},
      {Format("%g", EFI_GLOBAL_VARIABLE), "8BE4DF61-93CA-11D2-AA0D-00E098032B8C"},
      {Format("%s and %s%", 7), "7 and "},
  };
  for (const auto& [made, wanted] : cases) EXPECT_EQ(made, wanted);
}

TEST(Print, ALongLogMessageIsCutAndSaysSo) {
  DebugPrint("%a", std::string(3000, 'x'));
  // The notice from the dots to the line break takes 29 of these characters, which leaves 1978 of
  // the 3000.
  EXPECT_EQ(host::gRecords.log.size(), 2007U);
  EXPECT_TRUE(host::gRecords.log.ends_with("x... DEBUG BUFFER OVERFLOW!!!\n"));
}

TEST(Language, TheClosestCodeWins) {
  constexpr std::string_view kSupported = "en-US;fr-FR;zh-cht;chs;fr";
  // The bare language beats fr-FR, although that is listed earlier.
  EXPECT_EQ(GetBestLanguage(kSupported, {"fr-CA"}), "fr");
  EXPECT_EQ(GetBestLanguage(kSupported, {"EN-gb"}), "en-US");
  // An empty or unsupported preference is passed over for the next one.
  EXPECT_EQ(GetBestLanguage(kSupported, {"", "ko-KR", "chs"}), "chs");
  // A code that merely begins like a supported one, here chs, is no match.
  EXPECT_EQ(GetBestLanguage(kSupported, {"ch"}), "");
}

TEST(ConfigText, NumbersAreLittleEndianAndTextsFourDigitsACharacter) {
  const auto number = [](std::u16string_view digits, size_t size) {
    // The filler shows any byte that the conversion leaves untouched.
    std::vector<uint8_t> out(size, 0xEE);
    HexToNumberBuffer(digits, out);
    return out;
  };
  const auto characters = [](std::u16string_view digits, size_t size) {
    std::vector<uint8_t> out(size, 0xEE);
    HexToByteBuffer(digits, out);
    return out;
  };
  // The digits end at the ampersand, and 0x1A2 is stored low byte first.
  EXPECT_EQ(number(u"1A2&", 2), (std::vector<uint8_t>{0xA2, 0x01}));
  EXPECT_EQ(number(u"", 2), (std::vector<uint8_t>{0, 0}));
  EXPECT_EQ(number(u"1a2", 1), (std::vector<uint8_t>{0xA2})) << "what does not fit is dropped";
  EXPECT_EQ(characters(u"00410042", 4), (std::vector<uint8_t>{0x41, 0, 0x42, 0}));
  EXPECT_EQ(characters(u"00ab", 2), characters(u"00AB", 2));
  EXPECT_EQ(characters(u"004100", 4), (std::vector<uint8_t>{0x41, 0, 0, 0})) << "a short last group";

  EXPECT_EQ(NumberBufferToHex(std::vector<uint8_t>{0x34, 0x12}), u"1234");
  EXPECT_EQ(StringToHexLower(u"AB"), u"00410042");
  EXPECT_EQ(StringToHexUpper(u"\u00e9z"), u"00E9007A");
  EXPECT_EQ(BytesToHexLower(std::vector<uint8_t>{0xAB, 0x01}), u"ab01");
  EXPECT_EQ(LowerHex(0), u"0");
  EXPECT_EQ(LowerHex(0x1F00), u"1f00");
}

TEST(LoadOption, EveryCutOfAValueIsRefusedUntilItsPathIsWhole) {
  const LoadOption option{
      .description = u"Disk", .path = host::PciPath(3).Append(DevicePath::File(u"\\a.efi")), .optionalData = {1, 2}};
  const std::vector<uint8_t> value = option.Serialize();
  for (size_t size = 0; size <= value.size(); ++size) {
    const auto parsed = LoadOption::Parse(ToVector(Bytes(value).first(size)));
    // The two bytes of optional data come last. A cut within them still leaves a whole path and
    // parses, with less data; any shorter cut must fail.
    ASSERT_EQ(parsed.has_value(), size >= value.size() - 2) << size;
    if (parsed) EXPECT_EQ(parsed->path, option.path);
  }
  // The first node gives its length as 0, so a walk that steps by the length would never move on.
  EXPECT_FALSE(DevicePath::Parse(std::vector<uint8_t>{1, 1, 0, 0, 0x7F, 0xFF, 4, 0})) << "a node of no length";
}

TEST(Keyboard, BothBitsOfAPairMeanEitherKey) {
  EXPECT_TRUE(MatchShiftState(EFI_SHIFT_STATE_VALID | EFI_LEFT_SHIFT_PRESSED, kEitherShift));
  EXPECT_FALSE(MatchShiftState(0, kEitherShift));
  // A single bit asks for that very key, unlike the pair.
  EXPECT_FALSE(MatchShiftState(EFI_LEFT_SHIFT_PRESSED, EFI_RIGHT_SHIFT_PRESSED));
  // A modifier that was not asked for, here Alt, spoils the match.
  EXPECT_FALSE(MatchShiftState(EFI_LEFT_SHIFT_PRESSED | EFI_LEFT_ALT_PRESSED, kEitherShift));
}

TEST(Event, MayCloseItselfWhileItIsNotified) {
  const size_t open = host::gRecords.openEvents;
  std::string seen;
  // The 100 characters are too long to be stored inside the string object, so they lie on the
  // heap. If Close destroyed the running callback, the append after it would read freed memory.
  Event timer = Event::Every(Milliseconds(10), [&timer, &seen, kept = std::string(100, 'x')] {
    timer.Close();
    seen += kept;
  });
  host::AdvanceMs(50);
  // Five periods have passed, but the timer closed itself in the first, so the text was added
  // once.
  EXPECT_EQ(seen.size(), 100U);
  EXPECT_EQ(host::gRecords.openEvents, open);
}

}  // namespace
