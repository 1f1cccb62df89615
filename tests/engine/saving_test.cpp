/*
 * Checks how changes made in the setup cache reach the stored variables, and how a discard, the
 * defaults or a snapshot replace them again. The fixture stores three boot options and their
 * order; most tests then call EnterSetup, change the cache, save or discard, and compare the cache
 * with the store. Failures of writes and allocations are injected through gFaults, and the message
 * box is replaced where its text matters. Two tests use no fixture: one edits a plain order list
 * and the other reads a hand-built NVAR store.
 */
#include <gmock/gmock.h>

#include "board/legacy/legacy_bios.h"
#include "engine/core/boot/legacy_groups.h"
#include "engine/core/boot/order_questions.h"
#include "engine/core/post_manager.h"
#include "engine/core/settings/defaults.h"
#include "engine/core/settings/nvar_store.h"
#include "engine/core/settings/save.h"
#include "engine/core/var_cache.h"
#include "platform/algorithm.h"
#include "platform/contracts/board_variables.h"
#include "platform/contracts/engine_variables.h"
#include "platform/contracts/tuning_settings.h"
#include "platform/language.h"
#include "tests/host/volume.h"
#include "tests/support/engine/form_driver.h"
#include "tests/support/engine/started_engine.h"

namespace engine {
namespace {

using testing::ElementsAre;
using Order = std::vector<uint16_t>;
// Stands in an order for a switched-off position, so it cannot also serve as an option's number.
constexpr uint16_t kOff = 0xFFFF;

class Saving : public testing::Test {
 protected:
  Saving() {
    host::StartEngine();
    // Returns at once, so that no test waits for a user. It leaves the answer unwritten, and tests
    // that need an answer install a box of their own.
    gPostManager.ShowPostMessageBox = [](const char16_t*, const char16_t*, MessageBoxType, uint8_t*)
                                          EFIAPI { return EFI_SUCCESS; };
    for (const uint16_t number : {1, 2, 3})
      EXPECT_EQ(WriteOptionVariable(kBootPrefix, number, LoadOption{.path = host::PciPath(number)}.Serialize()),
                EFI_SUCCESS);
    // Not in numerical order, so a test can tell a kept order from one that was rebuilt by number.
    EXPECT_EQ(kBootOrder.Write(BytesIn(Order{3, 1, 2})), EFI_SUCCESS);
  }

  // Builds the lists before it opens the forms. Variables that a test wants to be seen on entry
  // must be written before this call.
  static void EnterSetup() {
    BuildBootOptionLists();
    host::OpenForms();
  }
  // The position counts 16-bit entries and is doubled to a byte offset: position 1 of the boot
  // order starts at byte 2.
  static void Set(VariableIndex index, uint16_t value, size_t position = 0) {
    ASSERT_EQ(SetVarCacheValue(index, 2 * position, BytesOf(value)), EFI_SUCCESS);
  }
  static Order Stored() { return kBootOrder.ReadList<uint16_t>(); }
  // Reads the stored option, not the cached one. The option must exist and parse, since the result
  // is used without a check.
  static bool Active(uint16_t number) { return LoadOption::Parse(ReadOptionVariable(kBootPrefix, number))->Active(); }
};

TEST(BootOrder, EditingOnePositionKeepsEveryOptionOnce) {
  const struct {
    const char* what;
    Order before;
    size_t position;
    uint16_t pick;
    // A pick that is already listed trades places with the entry it replaces, so no option is lost
    // or doubled. Switching off moves the others up. A pick behind free positions goes to the
    // first of them: 3 at position 2 of {1, off, off} gives {1, 3, off}.
    Order after;
  } cases[] = {
      {"swap", {3, 1, 2}, 1, 2, {3, 2, 1}},
      {"disable", {3, 1, 2}, 0, kOff, {1, 2, kOff}},
      {"re-enable", {1, kOff, kOff}, 2, 3, {1, 3, kOff}},
      {"move to the end", {1, 2, kOff}, 2, 1, {2, 1, kOff}},
  };
  // Taken by value, because EditOrder changes the list in place.
  for (auto c : cases) {
    EditOrder(c.before, c.position, c.pick, kOff);
    EXPECT_EQ(c.before, c.after) << c.what;
  }
}

TEST_F(Saving, ADisabledOptionBecomesInactiveAndLast) {
  EnterSetup();
  // Position 0 holds option 3. The save keeps it in the stored order, but behind the others and
  // without its active flag.
  Set(Var::BootOrder, kOff);
  ASSERT_EQ(SaveChangesNoPrompt(), SaveResult::Saved);
  EXPECT_THAT(Stored(), ElementsAre(1, 2, 3));
  EXPECT_FALSE(Active(3));
  // Option 3 is now listed in the stored order, and a second save must not take that as a wish to
  // switch it on.
  ASSERT_EQ(SaveChangesNoPrompt(), SaveResult::Saved);
  EXPECT_FALSE(Active(3)) << "after a second save";
}

TEST_F(Saving, ADisabledOptionStaysSoWhenTheOrderIsStoredDirectly) {
  EXPECT_EQ(WriteOptionVariable(kBootPrefix, 2, LoadOption{.attributes = 0, .path = host::PciPath(2)}.Serialize()),
            EFI_SUCCESS);
  EnterSetup();
  // This order goes to the store without passing through the cache. It lists the inactive option 2
  // like the others, so the option's own attribute has to keep it off.
  ASSERT_EQ(WriteSetupVariable(Var::BootOrder, BytesIn(Order{1, 3, 2})), EFI_SUCCESS);
  ASSERT_EQ(SaveChangesNoPrompt(), SaveResult::Saved);
  EXPECT_THAT(Stored(), ElementsAre(1, 3, 2));
  EXPECT_FALSE(Active(2));
}

TEST_F(Saving, AnOptionThatTheStoredOrderLacksIsNotTakenForDisabled) {
  // EnterSetup is not used here, because the order has to change between building the lists and
  // opening the forms.
  BuildBootOptionLists();
  EXPECT_EQ(kBootOrder.Write(BytesIn(Order{3, 2})), EFI_SUCCESS);  // As a loader may, before it returns.
  host::OpenForms();
  Set(Var::BootOrder, kOff);
  ASSERT_EQ(SaveChangesNoPrompt(), SaveResult::Saved);
  EXPECT_THAT(Stored(), ElementsAre(2, 3));
  // Option 1 is missing from the order through no choice of the user, so the save must leave its
  // active flag set.
  EXPECT_TRUE(Active(1));
}

TEST_F(Saving, ALegacyOptionWithoutDevicesDoesNotFailTheSave) {
  Buffer setup = kSetupVariable.Read();
  setup[SetupByte::CsmInEffect] = 1;
  EXPECT_EQ(kSetupVariable.Write(setup), EFI_SUCCESS);
  host::AddSataDisk(0);
  board::SyncLegacyBoot();
  // Written after the sync and before EnterSetup, so that the lists are built with this device
  // order in place.
  EXPECT_EQ(kLegacyDevOrder.Write(ByteWriter().U32(2).U16(9).U16(0).View()), EFI_SUCCESS);
  EnterSetup();
  EXPECT_EQ(SaveChangesNoPrompt(), SaveResult::Saved);
}

TEST_F(Saving, NoKindOfDefaultsBringsBackAnOldCount) {
  EnterSetup();
  // The snapshot records a count of 7. The present count of 8 must survive the restore, because a
  // count describes what exists now and is not a setting.
  ASSERT_EQ(SetVarCacheValue(Var::DynamicPageCount, 0, BytesOf<uint16_t>(7)), EFI_SUCCESS);
  ASSERT_EQ(SaveSettingsSnapshot(), EFI_SUCCESS);
  Set(Var::DynamicPageCount, 8);
  RestoreSettingsSnapshot();
  EXPECT_EQ(GetVarCacheAs<uint16_t>(Var::DynamicPageCount), 8);
  ASSERT_EQ(DeleteBootOption(1), EFI_SUCCESS);
  ApplyDefaultsToCache(Caches().standardDefaults);
  // The deletion left two of three options, and the defaults must not bring back the 3.
  EXPECT_EQ(GetVarCacheAs<uint16_t>(Var::BootOptionCount), 2);
}

TEST_F(Saving, TheOrderIsLeftAloneBeforeTheListsAreBuilt) {
  // The lists are deliberately not built, so the save has no order of its own to store.
  host::OpenForms();
  ASSERT_EQ(SaveChangesNoPrompt(), SaveResult::Saved);
  EXPECT_THAT(Stored(), ElementsAre(3, 1, 2));
}

TEST_F(Saving, EachFailedWriteIsReportedAndCostsNothingElse) {
  EnterSetup();
  Set(Var::BootOrder, kOff);
  Set(Var::Timeout, 7);
  std::vector<std::u16string> written;
  // The first pass runs without knowing the number of writes. The dry run at its end fills the
  // list, and the later passes go through its positions.
  for (size_t failing = 0; failing == 0 || failing < written.size(); ++failing) {
    const auto save = [&](bool really) {
      written.clear();
      host::gFaults.variableWrite = [&, really](std::u16string_view name) {
        written.emplace_back(name);
        // True makes the write fail. A dry run refuses all of them, so the names are learnt while
        // the store stays as it was. A real run refuses just the write whose position is being
        // tested.
        return !really || written.size() == failing + 1;
      };
      return SaveChangesNoPrompt();
    };
    // Each failure is tried in a power cycle of its own with the variables dropped, so the passes
    // start from the same state.
    EXPECT_TRUE(host::PowerCycle(
        [&] {
          const SaveResult result = save(true);
          const std::u16string lost = written.at(failing);
          // A lost setting must make the save report a failure. For the other names the result is
          // left open, and the checks below still hold.
          const bool isSetting =
              FindVariableByName(lost, EFI_GLOBAL_VARIABLE) || lost == u"Boot0003" || lost == u"Setup";
          if (isSetting) EXPECT_EQ(result, SaveResult::Failed) << failing;
          // The new order must be stored whichever other write fails. If its own write is the one
          // that fails, the old order remains.
          EXPECT_EQ(Stored(), lost == u"BootOrder" ? (Order{3, 1, 2}) : (Order{1, 2, 3}));
          EXPECT_EQ(kTimeout.ReadAs<uint16_t>() == 7, lost != u"Timeout");
        },
        host::Nvram::Dropped));
    if (failing == 0) save(false);  // Learns the writes of a save.
  }
  // Proves that the loop went through a real series of writes and did not end after a nearly empty
  // one.
  EXPECT_GT(written.size(), 5U);
}

TEST_F(Saving, ADeletedOptionGoesWithTheSaveAndReturnsWithADiscard) {
  EnterSetup();
  // Position 1 holds option 1, so the option is switched off first and then deleted. The discard
  // has to undo both.
  Set(Var::BootOrder, kOff, 1);
  ASSERT_EQ(DeleteBootOption(1), EFI_SUCCESS);
  EXPECT_THAT(BootOptionList.CachedOrder(), ElementsAre(3, 2));
  DiscardChanges(false);
  EXPECT_THAT(BootOptionList.CachedOrder(), ElementsAre(3, 1, 2));
  EXPECT_EQ(GetBootEntryCount(), 3);

  for (const uint16_t number : {3, 1}) ASSERT_EQ(DeleteBootOption(number), EFI_SUCCESS);
  ASSERT_EQ(SaveChangesNoPrompt(), SaveResult::Saved);
  // Building the lists again from the store shows that the deleted options do not find their way
  // back into the order.
  BuildBootOptionLists();
  EXPECT_THAT(Stored(), ElementsAre(2));
}

TEST_F(Saving, AnOrderEmptiedByDeletionsStaysEmpty) {
  EnterSetup();
  for (const uint16_t number : {1, 2, 3}) ASSERT_EQ(DeleteBootOption(number), EFI_SUCCESS);
  uint16_t first = 0;
  // An empty order has no first entry, so the read has to fail instead of returning a number.
  EXPECT_NE(GetVarCacheValue(Var::BootOrder, 0, MutableBytesOf(first)), EFI_SUCCESS) << "as the boot page reads it";
  EXPECT_TRUE(BootOptionList.CachedOrder().empty());
  EXPECT_TRUE(GetVariableByIndex(Var::BootOrder).empty());
  ASSERT_EQ(SaveChangesNoPrompt(), SaveResult::Saved);
  EXPECT_TRUE(Stored().empty());
  // The options' own variables must go too, not just their numbers in the order.
  for (const uint16_t number : {1, 2, 3}) EXPECT_TRUE(ReadOptionVariable(kBootPrefix, number).empty()) << number;
}

TEST_F(Saving, AFailedSaveBeforeALaunchIsToldAndItsResetStays) {
  static std::vector<std::u16string> shown;
  gPostManager.ShowPostMessageBox = [](const char16_t*, const char16_t* text, MessageBoxType, uint8_t* answer) EFIAPI {
    shown.emplace_back(text);
    *answer = kAnswerYes;
    return EFI_SUCCESS;
  };
  EnterSetup();
  // Stands for an earlier change that already needs a reset. The failed save below must not clear
  // it.
  gSave.resetPending = true;
  Set(Var::Timeout, 7);
  host::gFaults.variableWrite = [](std::u16string_view name) { return name == u"Timeout"; };
  EXPECT_FALSE(SaveChangesAndReset());
  EXPECT_THAT(shown, testing::Contains(Text(Str::SaveFailed)));
  // ExitWithoutSaving runs first and the flag is read after it. Either the exit is refused or the
  // reset is still pending.
  EXPECT_FALSE(ExitWithoutSaving() && !gSave.resetPending) << "the variables that were written need their reset";

  shown.clear();
  host::gFaults.variableWrite = {};
  EXPECT_TRUE(SaveChangesAndReset());
  EXPECT_THAT(shown, testing::Not(testing::Contains(Text(Str::SaveFailed))));
}

TEST_F(Saving, ADiscardGoesBackToTheLanguageLastSaved) {
  EnterSetup();
  Set(Var::Language, 2);
  ASSERT_EQ(SaveChangesNoPrompt(), SaveResult::Saved);
  Set(Var::Language, 3);
  // Choosing a language in the cache stores it at once, before a save.
  EXPECT_EQ(ReadPlatformLanguage(), "chs");
  DiscardChanges(false);
  // The discard goes back to the saved choice 2 and not to the language that was set on entry.
  EXPECT_EQ(ReadPlatformLanguage(), "zh-cht");
}

TEST_F(Saving, ALanguageThatADiscardCannotPutBackIsToldAndStaysInForce) {
  static std::vector<std::u16string> shown;
  gPostManager.ShowPostMessageBox = [](const char16_t*, const char16_t* text, MessageBoxType, uint8_t*) EFIAPI {
    shown.emplace_back(text);
    return EFI_SUCCESS;
  };
  EnterSetup();
  Set(Var::Language, 2);
  ASSERT_EQ(SaveChangesNoPrompt(), SaveResult::Saved);
  Set(Var::Language, 3);
  gCurrentLanguage = "chs";  // As the front end follows the choice.
  // Set after both choices are stored, so it is the discard's own write that fails.
  host::gFaults.variableWrite = [](std::u16string_view name) { return name == u"PlatformLang"; };
  DiscardChanges(false);
  EXPECT_THAT(shown, testing::Contains(Text(Str::SaveFailed)));
  EXPECT_EQ(ReadPlatformLanguage(), "chs");
  EXPECT_EQ(gCurrentLanguage, "chs") << "setup speaks the language that is stored";
  // The cache must keep naming the language that is in force, or the page would show one language
  // and the platform use another.
  EXPECT_EQ(GetVarCacheAs<uint16_t>(Var::Language), 3);

  host::gFaults.variableWrite = {};
  // The failed discard has not lost the saved choice, so a second attempt can still restore it.
  DiscardChanges(false);
  EXPECT_EQ(ReadPlatformLanguage(), "zh-cht");
}

TEST_F(Saving, ALanguageThatCannotBeStoredIsNotChosen) {
  EnterSetup();
  Set(Var::Language, 2);
  host::gFaults.variableWrite = [](std::u16string_view name) { return name == u"PlatformLang"; };
  // The language is stored as part of this call. When that fails, the cache must keep the old
  // value as well.
  EXPECT_NE(SetVarCacheValue(Var::Language, 0, BytesOf<uint16_t>(3)), EFI_SUCCESS);
  EXPECT_EQ(GetVarCacheAs<uint16_t>(Var::Language), 2);
  EXPECT_EQ(ReadPlatformLanguage(), "zh-cht");
}

TEST_F(Saving, ACacheWithoutMemoryForAValueSaysSoAndKeepsTheOldOne) {
  EnterSetup();
  // The first offset past the value: a write there makes the variable longer, which needs new
  // memory.
  const size_t end = CachedVariable(Var::Setup).size();
  const struct {
    const char* what;
    VariableIndex index;
    size_t offset;
  } cases[] = {{"a new language", Var::Language, 0}, {"a value past the end of its variable", Var::Setup, end}};
  for (const auto& c : cases) {
    // Copied before allocations are made to fail, as the copy needs memory too.
    const Buffer before = CopyVarCacheEntry(c.index);
    host::gFaults.allocation = [](size_t) { return true; };
    const EFI_STATUS status = SetVarCacheValue(c.index, c.offset, BytesOf<uint16_t>(3));
    // Lifted before the checks, which may allocate memory themselves.
    host::gFaults = {};
    EXPECT_EQ(status, EFI_OUT_OF_RESOURCES) << c.what;
    EXPECT_TRUE(SameBytes(CachedVariable(c.index), before)) << c.what;
  }
}

TEST_F(Saving, AStoreWithoutRoomForTheSaveGetsNothingUnlessThePlatformCannotTell) {
  EnterSetup();
  const auto query = gRT->QueryVariableInfo;
  uint64_t total = 0, remaining = 0, largest = 0;
  ASSERT_EQ(query(kStoredVariable, &total, &remaining, &largest), EFI_SUCCESS);
  // Total minus remaining is what is in use now, so this leaves 1200 bytes free, too few for the
  // save.
  host::gVariableStore.size = total - remaining + 1200;
  const size_t writes = host::gRecords.variableWrites;
  bool recorded = false;
  // Notes that it was called and reports success. A refused save must not get as far as calling
  // it.
  const SaveRecord record = [&] { return recorded = true, EFI_SUCCESS; };
  EXPECT_EQ(SaveChangesNoPrompt(record), SaveResult::NoRoom);
  EXPECT_FALSE(recorded);
  EXPECT_EQ(SaveSettingsSnapshot(), EFI_VOLUME_FULL) << "the user's defaults";
  // An unchanged count shows that the room is checked before the first write, so neither refusal
  // leaves half a save behind.
  EXPECT_EQ(host::gRecords.variableWrites, writes);
  EXPECT_FALSE(SettleSave(SaveResult::NoRoom) || gSave.saved) << "a refused save needs no reset";

  // Without this service the platform cannot tell how much room there is, and the save must go
  // ahead. The store's limit is lifted as well, so the writes can succeed.
  gRT->QueryVariableInfo = nullptr;
  host::gVariableStore = {};
  EXPECT_EQ(SaveChangesNoPrompt(record), SaveResult::Saved);
  EXPECT_TRUE(recorded);
  gRT->QueryVariableInfo = query;
}

TEST_F(Saving, DefaultsComeFromTheStoreAndSpareLanguageAndPasswords) {
  // One NVAR record of 36 bytes: 4 for the signature, 2 for the size, 4 for link and attributes,
  // 16 for the GUID, 8 for the name with its terminator and 2 for the value.
  ASSERT_EQ(kStdDefaults.Write(ByteWriter()
                                   .Append(BytesIn(std::string_view("NVAR")))
                                   .U16(36)
                                   .U32(0x86FFFFFF)
                                   .Write(EFI_GLOBAL_VARIABLE)
                                   .Text("Timeout")
                                   .U16(9)
                                   .View()),
            EFI_SUCCESS);
  // Option 77 does not exist and 2 is listed twice. Both extras are dropped, and the options left
  // out follow in their present order, which gives 2, 3, 1.
  EXPECT_EQ(kDefaultBootOrder.Write(BytesIn(Order{2, 77, 2})), EFI_SUCCESS);
  EnterSetup();
  Set(Var::Language, 1);
  Set(Var::Passwords, 0xABCD);
  ApplyDefaultsToCache(Caches().standardDefaults);
  EXPECT_EQ(GetVarCacheAs<uint16_t>(Var::Timeout), 9);
  EXPECT_EQ(GetVarCacheAs<uint16_t>(Var::Language), 1);
  EXPECT_EQ(GetVarCacheAs<uint16_t>(Var::Passwords), 0xABCD);
  EXPECT_THAT(BootOptionList.CachedOrder(), ElementsAre(2, 3, 1));
  // The defaults change the cache alone, so the store keeps its 3 until a save.
  EXPECT_EQ(kTimeout.ReadAs<uint16_t>(), 3) << "stored before a save";
  EXPECT_TRUE(gSave.resetPending);
}

TEST_F(Saving, TheFirstRunStoresThePasswordVariable) {
  EXPECT_EQ(kEngineSetup.Delete(), EFI_SUCCESS);
  ASSERT_EQ(FirstRunSetup(), EFI_SUCCESS);
  EXPECT_EQ(kEngineSetup.Read().size(), sizeof(ENGINE_SETUP));
  EXPECT_EQ(kEngineSetup.ReadAs<ENGINE_SETUP>()->Quiet, QuietBoot::FullScreenLogo);
}

TEST_F(Saving, ASnapshotFindsItsVariablesByNameAndSurvivesBeingCut) {
  EnterSetup();
  Set(Var::Timeout, 5);
  ASSERT_EQ(SaveSettingsSnapshot(), EFI_SUCCESS);
  // A reference into the cache, so the edits below change the snapshot that the restore will read.
  Buffer& snapshot = Caches().current[Var::Snapshot];
  // Finds the third record: 4 bytes at the start, then two records with 102 bytes each before
  // their data, which are the Setup and Language values.
  const size_t record = 4 + 2 * 102 + CachedVariable(Var::Setup).size() + CachedVariable(Var::Language).size();
  // Overwrites the first field of the Timeout record. The restore must still find the variable by
  // the name stored in it.
  WriteAt<uint32_t>(snapshot, record, 40);
  // 102 bytes and a 16-bit value make 104, so the first cut keeps the record whole and 5 comes
  // back. The second cut takes the last byte, and the record is ignored. The larger size comes
  // first because the snapshot can only be shortened.
  for (const size_t size : {record + 104, record + 103}) {
    Set(Var::Timeout, 1);
    snapshot.Truncate(size);
    RestoreSettingsSnapshot();
    EXPECT_EQ(GetVarCacheAs<uint16_t>(Var::Timeout), size == record + 104 ? 5 : 1);
  }
}

TEST_F(Saving, AValueStoredShortOrNotAtAllTakesItsDefaultsAndIsSavedWhole) {
  constexpr uint8_t kNormal = static_cast<uint8_t>(TuningMode::Normal);
  Buffer setup = kSetupVariable.Read();
  ASSERT_GT(setup.size(), SetupByte::TuningMode);
  // Cuts the variable just before the tuning mode, which makes that the first byte to come from
  // the defaults.
  setup.Truncate(SetupByte::TuningMode);
  ASSERT_EQ(kSetupVariable.Write(setup), EFI_SUCCESS);
  EnterSetup();
  EXPECT_EQ(CachedVariable(Var::Setup).size(), kSetupVariableSize);
  EXPECT_EQ(GetVarCacheAs<uint8_t>(Var::Setup, SetupByte::TuningMode), kNormal);
  ASSERT_EQ(SaveChangesNoPrompt(), SaveResult::Saved);
  EXPECT_EQ(kSetupVariable.Read().size(), kSetupVariableSize);

  // The variable now vanishes while setup is open, so the discard finds nothing to read and must
  // rebuild the value from defaults.
  ASSERT_EQ(kSetupVariable.Delete(), EFI_SUCCESS);
  ASSERT_EQ(SetVarCacheValue(Var::Setup, SetupByte::FirmwareTpm, BytesOf<uint8_t>(1)), EFI_SUCCESS);
  DiscardChanges(false);
  EXPECT_EQ(CachedVariable(Var::Setup).size(), kSetupVariableSize);
  EXPECT_EQ(GetVarCacheAs<uint8_t>(Var::Setup, SetupByte::TuningMode), kNormal);
  ASSERT_EQ(SaveChangesNoPrompt(), SaveResult::Saved);
  EXPECT_EQ(kSetupVariable.Read().size(), kSetupVariableSize);
}

TEST_F(Saving, TheUsersDefaultsNeitherHoldNorBringBackPasswords) {
  // A pattern that is unlikely to occur in the snapshot by chance, since the test searches for its
  // bytes.
  constexpr uint64_t kSecret = 0x5EC2E75EC2E75EC2;
  EnterSetup();
  ASSERT_EQ(SetVarCacheValue(Var::Passwords, offsetof(ENGINE_SETUP, AdministratorPassword), BytesOf(kSecret)),
            EFI_SUCCESS);
  ASSERT_EQ(SaveSettingsSnapshot(), EFI_SUCCESS);
  const Bytes snapshot = CachedVariable(Var::Snapshot);
  EXPECT_EQ(std::search(snapshot.begin(), snapshot.end(), BytesOf(kSecret).begin(), BytesOf(kSecret).end()),
            snapshot.end());

  // The restore must not bring back a password that was removed, shown by 0, and must not replace
  // a newer one.
  for (const uint64_t now : {uint64_t{0}, uint64_t{0x1234}}) {
    ASSERT_EQ(SetVarCacheValue(Var::Passwords, offsetof(ENGINE_SETUP, AdministratorPassword), BytesOf(now)),
              EFI_SUCCESS);
    Set(Var::Timeout, 9);
    RestoreSettingsSnapshot();
    EXPECT_EQ(GetVarCacheAs<uint64_t>(Var::Passwords, offsetof(ENGINE_SETUP, AdministratorPassword)), now);
    EXPECT_NE(GetVarCacheAs<uint16_t>(Var::Timeout), 9) << "the rest comes back";
  }
}

TEST(Nvar, TheNewestValidVersionCounts) {
  constexpr EFI_GUID kGuid{0x1234};
  // Builds a record with a 10-byte head: signature, size, and a 24-bit link with the attributes
  // above it. A linked record gives its own size as the distance to the next, so the next must
  // follow directly. 0xFFFFFF ends the chain.
  const auto record = [](uint8_t attributes, bool linked, ByteWriter body) {
    const uint32_t size = 10 + body.Size();
    return ByteWriter()
        .U32(0x5241564E)
        .U16(size)
        .U32((linked ? size : 0xFFFFFF) | uint32_t{attributes} << 24)
        .Append(body.View())
        .Take();
  };
  const auto valueAfter = [&](const std::vector<uint8_t>& last) {
    ByteWriter store;
    // The first record has the right name but GUID number 0, so its 9 must not be returned. The
    // second has number 1 and starts the chain with the values 1, 2 and then the last record's.
    store.Append(record(0x80, false, ByteWriter().U8(0).Text(u"Setup").U8(9)))
        .Append(record(0x82, true, ByteWriter().U8(1).Text("Setup").U8(1)));
    // GUIDs are numbered from the end of the store backwards, so the empty one is 0 and kGuid is
    // 1.
    store.Append(record(0x88, true, ByteWriter().U8(2))).Append(last).U64(UINT64_MAX).Write(kGuid).Write(EFI_GUID{});
    return ToVector(NvarGetVariable(store.View(), u"Setup", kGuid).value_or(Bytes()));
  };
  const auto summed = [&](uint8_t checksum) {
    return record(0x98, false, ByteWriter().U8(3).U8(1).U8(checksum).U16(4));
  };
  EXPECT_THAT(valueAfter(record(0x88, false, ByteWriter().U8(3))), ElementsAre(3));
  EXPECT_THAT(valueAfter(record(0xFF, false, ByteWriter().U8(3))), ElementsAre(2)) << "erased";
  // Size, attributes and body must add up to 0 modulo 256. 0x98 + 15 + 3 + 1 + 4 is 175, so the
  // checksum is 81. With a checksum of 0 the record is passed over and the version before it
  // counts.
  EXPECT_THAT(valueAfter(summed(-(0x98 + 15 + 3 + 1 + 4) & 0xFF)), ElementsAre(3));
  EXPECT_THAT(valueAfter(summed(0)), ElementsAre(2)) << "a wrong checksum";
}

}  // namespace
}  // namespace engine
