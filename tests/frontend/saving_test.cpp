// What is saved, what is discarded, and what the next boot finds.
#include <gmock/gmock.h>

#include "board/forms/setup_fields.h"
#include "engine/core/strings.h"
#include "frontend/pages/change_log.h"
#include "platform/algorithm.h"
#include "platform/contracts/board_variables.h"
#include "platform/contracts/engine_variables.h"
#include "platform/language.h"
#include "platform/load_option.h"
#include "platform/print.h"
#include "platform/text.h"
#include "tests/support/frontend/setup_rig.h"

namespace host {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Rows, tabs and commands are found by their English text. Once setup speaks German this row is
// "Firmware-TPM", so SetTpm and Tpm work only while the language is English.
constexpr std::u16string_view kTpm = u"Firmware TPM";

/// One boot into setup, on a machine with three loaders.
void Visit(const std::function<void(SetupRig&)>& user) {
  // Variables outlive a visit, which is how a second Visit in a test sees what the first one
  // saved; the rig and its pages do not. A failed ASSERT returns from Visit alone, and the calling
  // test goes on.
  ASSERT_TRUE(PowerCycle([&] {
    SetupRig setup;
    setup.AddBootOption(0, u"First");
    setup.AddBootOption(1, u"Second");
    setup.AddBootOption(2, u"Third");
    user(setup.Enter());
  }));
}

// Changes the value in the pages without saving it, and leaves setup on the Advanced tab with the
// rig returned for further keys.
SetupRig& SetTpm(SetupRig& setup, std::u16string_view option) {
  return setup.OpenTab(u"Advanced").Choose(kTpm, option);
}
// Not a mere reading: it switches to the Advanced tab, so a test that needs another tab afterwards
// must open it again.
std::optional<std::u16string> Tpm(SetupRig& setup) { return setup.OpenTab(u"Advanced").ValueOf(kTpm); }
SetupRig& RunExitCommand(SetupRig& setup, std::u16string_view command) {
  // Enter answers the question that the command asks. A box that reports the outcome stays open
  // for the caller to check and to close.
  return setup.OpenTab(u"Exit").Open(command).Press(kEnter);
}

/// Escape at the top of Advanced Mode discards the changes on the way to the front page.
SetupRig& QuitWithoutSaving(SetupRig& setup) { return setup.Press(kEscape).Press(kEnter).Click(u"Leave Setup"); }

// F10 opens the box and Enter accepts it. A box that is already open has to be closed first, which
// is why some callers press Escape before they come here.
void SaveAndReset(SetupRig& setup) { EXPECT_TRUE(setup.Press(kF10).Press(kEnter).WasReset()); }

TEST(Saving, AChangeIsListedSavedAndLoggedOnce) {
  Visit([](SetupRig& setup) {
    EXPECT_TRUE(setup.Press(kF10).Shows(u"You have not made any changes to the BIOS settings."));
    // Cancel closes the box that had nothing to list, so that the change is made on the page
    // behind it.
    SetTpm(setup.Click(u"Cancel"), u"Enabled").Press(kF10).Screenshot("save_and_reset");
    EXPECT_TRUE(setup.Shows(u"Firmware TPM [Disabled]->[Enabled]"));
    SaveAndReset(setup.Press(kEscape));
  });
  EXPECT_EQ(kEngineSetup.Read().size(), 81u);
  Visit([](SetupRig& setup) {
    EXPECT_EQ(Tpm(setup), u"Enabled");
    // ElementsAre matches the whole box, so a change that was logged twice would add a text and
    // fail. The third text varies from save to save and is matched by its length of 21 only.
    EXPECT_THAT(setup.Click(u"Last Modified").Texts(), ElementsAre(u"Last modified", testing::_, testing::SizeIs(21),
                                                                   u"Firmware TPM [Disabled]->[Enabled]", u"Cancel"));
    // This save has no changes. The log must still exist afterwards.
    SaveAndReset(setup.Press(kEscape));
  });
  EXPECT_TRUE(frontend::kBiosEventLog.Exists()) << "a save without changes keeps the log";
}

TEST(Saving, TheBoxTellsOfChangesThatItsListLeavesOut) {
  const struct {
    const char* what;
    std::function<void(SetupRig&)> change;
    // Listed expects the TPM line in the box, unlisted the sentence about other changes. The
    // sentence that nothing changed is expected when both are false, and both can be true
    // together.
    bool listed, unlisted;
  } cases[] = {
      {"nothing", [](SetupRig&) {}, false, false},
      {"a listed setting", [](SetupRig& s) { SetTpm(s, u"Enabled"); }, true, false},
      {"a password",
       [](SetupRig& s) {
         s.Open(u"Security").Press(kEnter).Type(u"Secret").Press(kEnter).Type(u"Secret").Press(kEnter, 2);
       },
       false, true},
      {"a favourite", [](SetupRig& s) { s.Press(kF3).Click(u"Security").Press(kEnter).Press(kEscape); }, false, true},
      {"a favourite and a listed setting",
       [](SetupRig& s) { SetTpm(s.Press(kF3).Click(u"Security").Press(kEnter).Press(kEscape), u"Enabled"); }, true,
       true},
      // Last, as it stays.
      {"the language, which is stored as it is picked", [](SetupRig& s) { s.Click(u"English").Click(u"Français"); },
       false, false},
  };
  // Each visit ends with the box still open and nothing confirmed, so a case leaves no setting
  // behind for the next one.
  for (const auto& c : cases) {
    Visit([&](SetupRig& setup) {
      c.change(setup);
      setup.Press(kF10);
      // The texts are fetched inside the visit and after the change, since the last case has
      // switched setup to French by then and the box is written in that language.
      EXPECT_EQ(bool(setup.Shows(engine::Text(Str::OtherChanges))), c.unlisted) << c.what;
      EXPECT_EQ(bool(setup.Shows(engine::Text(Str::NoChanges))), !c.listed && !c.unlisted) << c.what;
      EXPECT_EQ(bool(setup.Shows(u"Firmware TPM [Disabled]->[Enabled]")), c.listed) << c.what;
    });
  }
}

TEST(Saving, LastModifiedNamesASaveWhoseChangesTheListLeavesOut) {
  Visit([](SetupRig& setup) {
    setup.Press(kF3).Click(u"Security").Press(kEnter).Press(kEscape);
    SaveAndReset(setup);
  });
  Visit([](SetupRig& setup) {
    // A favourite has no line of its own, so the record carries the general sentence where a
    // changed setting would be named.
    EXPECT_THAT(setup.Click(u"Last Modified").Texts(), ElementsAre(u"Last modified", testing::_, testing::SizeIs(21),
                                                                   engine::Text(Str::OtherChanges), u"Cancel"));
  });
}

TEST(Saving, ADamagedLogShowsWhatIsWhole) {
  // One complete text is followed by the start of another: a single character and then a lone
  // byte, half of a 16-bit unit, with no terminator. The box must show "whole" and drop the rest.
  EXPECT_EQ(frontend::kBiosEventLog.Write(ByteWriter().Text(u"whole").U16('c').U8('u').View()), EFI_SUCCESS);
  Visit([](SetupRig& setup) {
    EXPECT_THAT(setup.Click(u"Last Modified").Texts(), ElementsAre(testing::_, testing::_, u"whole", u"Cancel"));
  });
}

TEST(Saving, AFailureIsToldAndLosesNothing) {
  Visit([](SetupRig& setup) {
    // The function gets the name of the variable being written and returns true to make that write
    // fail. Here the settings fail while other variables, the log among them, can still be
    // written.
    gFaults.variableWrite = [](std::u16string_view name) { return name == u"Setup"; };
    EXPECT_TRUE(SetTpm(setup, u"Enabled").Press(kF10).Press(kEnter).Shows(u"could not be saved"));
    EXPECT_FALSE(setup.Press(kEnter).WasReset());
    EXPECT_TRUE(frontend::kBiosEventLog.Exists()) << "the record comes first, and names what the save set out to do";
    gFaults = {};
    // Nothing is chosen again before this second save: the change must still be held in the pages,
    // and the next visit finds it stored.
    SaveAndReset(setup);
  });
  Visit([](SetupRig& setup) { EXPECT_EQ(Tpm(setup), u"Enabled"); });
}

/// Leaves the store as full as an operating system may: this many bytes free.
void LeaveRoom(uint64_t free) {
  uint64_t total = 0, remaining = 0, largest = 0;
  ASSERT_EQ(gRT->QueryVariableInfo(kStoredVariable, &total, &remaining, &largest), EFI_SUCCESS);
  // The new size is what is in use now plus the wanted room: with a total of 1000, 700 remaining
  // and 200 wanted it is 1000 - 700 + 200 = 500. Whatever should count as used has to be stored
  // before this call.
  gVariableStore.size = total - remaining + free;
}

TEST(Saving, ASaveIntoANearlyFullStoreIsRefusedWithItsBoxAndStoresNothing) {
  Visit([](SetupRig& setup) {
    LeaveRoom(1200);
    EXPECT_TRUE(RunExitCommand(setup, u"Save as User Defaults").Shows(u"nearly full")) << "the user's defaults";
    // Counted after the user defaults were refused, so the comparison below covers the F10 save
    // alone.
    const size_t writes = gRecords.variableWrites;
    // The first Enter closes the box about the defaults; without it the tab could not be reached.
    SetTpm(setup.Press(kEnter), u"Enabled").Press(kF10).Press(kEnter).Screenshot("variable_store_full");
    EXPECT_TRUE(setup.Shows(u"nearly full, so nothing was saved"));
    EXPECT_EQ(gRecords.variableWrites, writes) << "not even the change log";
    EXPECT_FALSE(setup.Press(kEnter).WasReset());
    // Gives the store its usual size back, after which the change that was refused can be saved
    // without being made again.
    gVariableStore = {};
    SaveAndReset(setup);
  });
  Visit([](SetupRig& setup) { EXPECT_EQ(Tpm(setup), u"Enabled"); });
}

TEST(Saving, ALogThatCannotBeWrittenStopsTheSaveAndTheNextSaveWritesBoth) {
  Visit([](SetupRig& setup) {
    // Read before the save is tried, to compare with afterwards. The log is written ahead of the
    // settings, so when it fails the settings must still have these bytes.
    const Buffer stored = kSetupVariable.Read();
    gFaults.variableWrite = [](std::u16string_view name) { return name == u"BiosEventLog"; };
    EXPECT_TRUE(SetTpm(setup, u"Enabled").Press(kF10).Press(kEnter).Shows(u"could not be saved"));
    EXPECT_FALSE(setup.Press(kEnter).WasReset());
    EXPECT_TRUE(SameBytes(kSetupVariable.Read(), stored)) << "no setting is stored that its record does not name";
    gFaults = {};
    SaveAndReset(setup);
  });
  Visit([](SetupRig& setup) {
    EXPECT_EQ(Tpm(setup), u"Enabled");
    EXPECT_TRUE(setup.Click(u"Last Modified").Shows(u"Firmware TPM [Disabled]->[Enabled]"));
  });
}

TEST(Saving, ALanguageThatCannotBeStoredIsToldAndNotTaken) {
  const struct {
    const char* what;
    // The lambdas spell out SetupRig& as their return type, since a deduced one would be a
    // SetupRig by value and not the rig under test.
    std::function<SetupRig&(SetupRig&)> choose;
  } ways[] = {
      {"from the title bar", [](SetupRig& s) -> SetupRig& { return s.Click(u"English").Click(u"Deutsch"); }},
      {"as a question",
       [](SetupRig& s) -> SetupRig& { return s.OpenTab(u"Main").Choose(u"System Language", u"Deutsch"); }},
  };
  for (const auto& way : ways) {
    Visit([&](SetupRig& setup) {
      gFaults.variableWrite = [](std::u16string_view name) { return name == u"PlatformLang"; };
      EXPECT_TRUE(way.choose(setup).Screenshot("setting_not_changed").Shows(u"The setting could not be changed."))
          << way.what;
      // Once the box is closed the page must still be in English, and after the visit the stored
      // language must be too.
      EXPECT_TRUE(setup.Press(kEnter).Shows(u"Last Modified")) << way.what;
      gFaults = {};
    });
    EXPECT_EQ(ReadPlatformLanguage(), "en-US") << way.what;
  }
}

TEST(Saving, AFailureAfterTheSettingsSaysThatTheyWereSaved) {
  Visit([](SetupRig& setup) {
    // The favourites are written after the settings, so this failure comes when the TPM value is
    // already stored. The message has to say so, and the next visit proves it without a second
    // save.
    gFaults.variableWrite = [](std::u16string_view name) { return name == u"MyFav"; };
    setup.Press(ScanKey(SCAN_F3)).Click(u"Security").Press(kEnter).Press(kEscape);
    EXPECT_TRUE(SetTpm(setup, u"Enabled")
                    .Press(kF10)
                    .Press(kEnter)
                    .Screenshot("extras_not_saved")
                    .Shows(u"The settings were saved"));
    gFaults = {};
  });
  Visit([](SetupRig& setup) { EXPECT_EQ(Tpm(setup), u"Enabled"); });
}

TEST(Saving, WhatAFailedSaveDidStoreStillGetsItsReset) {
  Visit([](SetupRig& setup) {
    // The save fails at this variable after others were written. Discarding the rest does not undo
    // those, so leaving setup must reset the machine instead of booting on.
    gFaults.variableWrite = [](std::u16string_view name) { return name == u"Timeout"; };
    EXPECT_TRUE(SetTpm(setup, u"Enabled").Press(kF10).Press(kEnter).Shows(u"could not be saved"));
    EXPECT_TRUE(QuitWithoutSaving(setup.Press(kEnter)).WasReset());
  });
}

TEST(Saving, QuittingKeepsNeitherValueNorLanguageAndBootsWithoutAReset) {
  Visit([](SetupRig& setup) {
    // The language takes effect at once, before any save, so from here on the page has to be
    // addressed in German.
    SetTpm(setup, u"Enabled").Click(u"English").Screenshot("language_popup").Click(u"Deutsch");
    EXPECT_TRUE(setup.Shows(u"Zuletzt geändert"));
    // The focus stays on the same row while its title is translated.
    EXPECT_EQ(setup.Focused(), u"Firmware-TPM");
    // This helper clicks "Leave Setup" in English, so it works only if the discard has brought the
    // language back before the front page shows.
    QuitWithoutSaving(setup);
    EXPECT_TRUE(setup.RunUntil([&] { return !setup.booted.empty(); }));
    EXPECT_FALSE(setup.WasReset());
  });
  EXPECT_EQ(ReadPlatformLanguage(), "en-US");
  Visit([](SetupRig& setup) { EXPECT_EQ(Tpm(setup), u"Disabled"); });
}

TEST(Saving, AResetWithoutSavingKeepsNeitherValueNorLanguage) {
  Visit([](SetupRig& setup) {
    SetTpm(setup, u"Enabled").OpenTab(u"Exit").Click(u"English").Click(u"Deutsch");
    // The command is looked up in German, as the language is still the one just picked; the stored
    // one is checked after the reset.
    EXPECT_TRUE(setup.Click(u"Verwerfen und neu starten").Press(kEnter).WasReset());
  });
  EXPECT_EQ(ReadPlatformLanguage(), "en-US");
  Visit([](SetupRig& setup) { EXPECT_EQ(Tpm(setup), u"Disabled"); });
}

TEST(Saving, TheLanguageInWhichUserDefaultsWereSavedSurvivesADiscard) {
  Visit([](SetupRig& setup) {
    setup.OpenTab(u"Exit").Click(u"English").Click(u"Deutsch").Click(u"Als Benutzerwerte speichern").Press(kEnter);
    // The same steps as QuitWithoutSaving, but with the German label: saving the user defaults
    // also kept the language, so the discard does not return to English.
    setup.Press(kEscape).Press(kEnter).Click(u"Setup beenden");
    EXPECT_TRUE(setup.RunUntil([&] { return !setup.booted.empty(); }));
  });
  EXPECT_EQ(ReadPlatformLanguage(), "de-DE");
}

TEST(Saving, WhatWasSavedEarlierSurvivesADiscardAndStillResets) {
  Visit([](SetupRig& setup) {
    RunExitCommand(SetTpm(setup, u"Enabled"), u"Save Changes");
    // F2 goes back to the last save, Enabled, and not to the Disabled with which the visit began.
    EXPECT_EQ(Tpm(SetTpm(setup, u"Disabled").Press(kF2).Press(kEnter)), u"Enabled");
    // The save made earlier in this visit still calls for a reset, although nothing is unsaved
    // when setup is left.
    EXPECT_TRUE(QuitWithoutSaving(setup).WasReset());
  });
}

TEST(Saving, DefaultsReachTheCacheOnly) {
  Visit([](SetupRig& setup) {
    // The user defaults hold Enabled from here on. The second visit stores the standard Disabled,
    // so the third can tell the two sets apart.
    RunExitCommand(SetTpm(setup, u"Enabled"), u"Save as User Defaults");
    SaveAndReset(setup);
  });
  Visit([](SetupRig& setup) {
    const Buffer stored = kSetupVariable.Read();
    EXPECT_EQ(Tpm(setup.Press(kF5).Press(kEnter)), u"Disabled");
    // F5 has changed what the page shows, while the variable must keep its old bytes until the
    // save that follows.
    EXPECT_TRUE(SameBytes(kSetupVariable.Read(), stored));
    SaveAndReset(setup);
  });
  Visit([](SetupRig& setup) {
    EXPECT_EQ(Tpm(setup), u"Disabled");
    EXPECT_EQ(Tpm(RunExitCommand(setup, u"Restore User Defaults")), u"Enabled");
    EXPECT_THAT(gRecords.log, testing::Not(HasSubstr("restoring"))) << "no variable failed";
    EXPECT_TRUE(RunExitCommand(setup, u"Save Changes & Exit").WasReset());
  });
}

// Starts from First, Second, Third. Choosing Third as #1 sends First to #3; then Third is disabled
// and Second deleted. What remains is First as #1 and a disabled Third, so a row #3 no longer
// exists. Nothing is saved here: the caller decides whether to discard or to save.
void RearrangeBootOptions(SetupRig& setup) {
  setup.OpenTab(u"Boot").Choose(u"Boot Option #1", u"Third");
  EXPECT_EQ(setup.ValueOf(u"Boot Option #3"), u"First");
  setup.Choose(u"Boot Option #1", u"Disabled").Open(u"Delete Boot Option").Choose(u"Delete Boot Option", u"Second");
  EXPECT_TRUE(setup.Shows(u"Boot Option Deleted Successfully"));
  // Enter closes the message, and Escape leaves the page for deleting, so that the rows of the
  // Boot tab can be read again.
  setup.Press(kEnter).Press(kEscape);
  EXPECT_EQ(setup.ValueOf(u"Boot Option #1"), u"First");
  EXPECT_FALSE(setup.ValueOf(u"Boot Option #3"));
}

TEST(Saving, TheBootOrderChangesOnlyWithASave) {
  Visit([](SetupRig& setup) {
    RearrangeBootOptions(setup);
    // The discard must bring back even the deleted and the disabled option, with Third at #3 as
    // before.
    EXPECT_EQ(setup.Press(kF2).Press(kEnter).ValueOf(u"Boot Option #3"), u"Third");
  });
  EXPECT_THAT(kBootOrder.ReadList<uint16_t>(), ElementsAre(0, 1, 2));

  constexpr std::u16string_view kListed = u"Boot Order [First, Second, Third]->[First, Disabled]";
  Visit([&](SetupRig& setup) {
    RearrangeBootOptions(setup);
    EXPECT_TRUE(setup.Press(kF10).Shows(kListed));
    EXPECT_TRUE(setup.Press(kEnter).WasReset());
  });
  const Buffer log = frontend::kBiosEventLog.Read();
  // The log is searched as raw bytes, so the line must stand in it exactly as the box showed it.
  EXPECT_NE(std::search(log.begin(), log.end(), BytesIn(kListed).begin(), BytesIn(kListed).end()), log.end());
  // The disabled option 2 keeps its place in the order and merely loses its active flag, whereas
  // option 1 is out of the order and its variable is gone.
  EXPECT_THAT(kBootOrder.ReadList<uint16_t>(), ElementsAre(0, 2));
  EXPECT_FALSE(LoadOption::Parse(ReadOptionVariable(kBootPrefix, 2))->Active());
  EXPECT_TRUE(ReadOptionVariable(kBootPrefix, 1).empty());
}

TEST(Saving, ALongOrderLineShortensTheOldOrderToShowTheStartOfTheNewOne) {
  constexpr std::u16string_view kDisk = u"UEFI: SATA6G_1 NORV SSD S300 (64MB)", kStick = u"UEFI: NORV Stick 3.0 (16GB)",
                                kNetwork = u"UEFI: PXE IPv4 NORV Gigabit Network";
  // Visit is not used here, as its short names would not make the line long enough to be cut.
  ASSERT_TRUE(PowerCycle([&] {
    SetupRig setup;
    setup.AddBootOption(0, kDisk);
    setup.AddBootOption(1, kStick);
    setup.AddBootOption(2, kNetwork);
    setup.Enter().OpenTab(u"Boot").Choose(u"Boot Option #1", kNetwork).Press(kF10).Screenshot("long_order_line");
    EXPECT_TRUE(setup.Press(kEnter).WasReset());
  }));
  const Buffer log = frontend::kBiosEventLog.Read();
  ByteReader in(log);
  std::optional<std::u16string> line;
  // Texts are read in sequence until the order line is found. At the end of the log there is no
  // value, which stops the loop and fails the ASSERT below it.
  while ((line = in.Text()) && !line->starts_with(u"Boot Order [")) {
  }
  ASSERT_TRUE(line);
  EXPECT_LE(line->size(), 99u) << "longer than the log keeps them";
  // An ellipsis right before the arrow shows that the old order was cut, and the whole name of the
  // new first entry must follow.
  EXPECT_NE(line->find(std::u16string(u"\u2026]->[").append(kNetwork)), line->npos) << Narrow(*line);
  // The new order, too, ends after a whole word and says that more follows.
  const std::u16string now = Format(u"%s, %s, %s", kNetwork, kDisk, kStick);
  ASSERT_TRUE(line->ends_with(u"\u2026]")) << Narrow(*line);
  const size_t from = line->find(u"]->[") + 4;
  // The start lies behind the four characters "]->[", and the last two, the ellipsis and the
  // bracket, are dropped. In a line of 99 characters with the new order starting at 50, that
  // leaves 99 - 50 - 2 = 47.
  const std::u16string shown = line->substr(from, line->size() - from - 2);
  // The character that comes next in the full text must be a space or a comma, or else the cut
  // went through a word.
  EXPECT_TRUE(now.starts_with(shown) && (now[shown.size()] == u' ' || now[shown.size()] == u',')) << Narrow(*line);
}

TEST(Saving, BootOverrideWaitsForAPendingReset) {
  // With nothing changed, the entry boots at once. In the next visit an unsaved change makes the
  // same entry ask first, and nothing may have booted.
  Visit([](SetupRig& setup) { EXPECT_THAT(setup.OpenTab(u"Boot").Open(u"Second").booted, ElementsAre(1)); });
  Visit([](SetupRig& setup) {
    EXPECT_TRUE(SetTpm(setup, u"Enabled").OpenTab(u"Boot").Open(u"Second").Shows(u"Save configuration and reset?"));
    EXPECT_TRUE(setup.booted.empty());
  });
}

TEST(UpdatedMachine, FieldsNewToTheStoredSettingsTakeTheirDefaultsAndTheRestStay) {
  // Creating the rig is enough to fill the store with the settings and defaults that are read
  // next; setup is not entered.
  ASSERT_TRUE(PowerCycle([] { SetupRig setup; }));
  const std::vector<uint8_t> fresh = ToVector(kSetupVariable.Read()), ownDefaults = ToVector(kStdDefaults.Read());
  ASSERT_EQ(fresh.size(), kSetupVariableSize);
  // As the firmware of the first layout kept them: with a setting of the user's, 0 where the later fields are, and its
  // own defaults.
  std::vector<uint8_t> stored = fresh;
  stored[SetupByte::ErpReady] = 1;
  // Copied after the user's setting is made but before the later fields are zeroed, so it has
  // their default values. The boot below must turn stored into exactly this.
  std::vector<uint8_t> expected = stored;
  for (const SetupField& field : kEverySetupField) {
    // Fields with since 0 belong to the first layout and keep their bytes, the user's ErP setting
    // among them.
    if (field.since > 0) std::fill_n(stored.begin() + field.offset, field.width, 0);
  }
  ASSERT_EQ(kSetupVariable.Write(BytesIn(stored)), EFI_SUCCESS);
  // The older defaults are one byte shorter. The boot has to bring them back to their full length
  // and content, as the last check demands.
  ASSERT_EQ(kStdDefaults.Write(std::vector<uint8_t>(ownDefaults.begin(), ownDefaults.end() - 1)), EFI_SUCCESS);

  // Both variables must be written before this rig is created, since it stands for the first boot
  // of the updated firmware.
  SetupRig setup;
  setup.AddBootOption(0, u"Debian");
  EXPECT_EQ(setup.Enter().OpenTab(u"Advanced").Open(u"Power Management").ValueOf(u"ErP Ready"), u"Enabled");
  EXPECT_EQ(ToVector(kSetupVariable.Read()), expected);
  EXPECT_EQ(ToVector(kStdDefaults.Read()), ownDefaults);
}

}  // namespace
}  // namespace host
