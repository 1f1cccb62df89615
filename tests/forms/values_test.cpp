#include "engine/core/settings/save.h"
#include "engine/core/strings.h"
#include "engine/forms/options.h"
#include "platform/algorithm.h"
#include "platform/language.h"
#include "platform/text.h"
#include "tests/forms/forms_fixture.h"

namespace engine {
namespace {

using Values = FormsTest;

TEST_F(Values, ACacheEntryIsPaddedOnReadAndGrowsOnWrite) {
  driver.stored = {1, 2, 3};
  Open([](Builder& f) { f.EfiVarStore(2, {u"Late", EFI_GUID{5}}, 4); });
  const VariableIndex index = driver.StorageIndex();
  EXPECT_EQ(GetVarCacheAs<uint32_t>(index, 1), 0x0302u);
  EXPECT_EQ(GetVarCacheAs<uint32_t>(index, 9), 0u);
  EXPECT_EQ(GetVarCacheAs<uint8_t>(Model().variables.size()), std::nullopt);

  Caches().valuesChanged = false;
  EXPECT_EQ(SetVarCacheValue(Var::DeleteBootOption, 0, BytesOf(uint16_t{1})), EFI_SUCCESS);
  EXPECT_FALSE(Caches().valuesChanged);
  EXPECT_EQ(SetVarCacheValue(index, 4, BytesOf(uint8_t{9})), EFI_SUCCESS);
  EXPECT_TRUE(Caches().valuesChanged);
  EXPECT_THAT(CachedVariable(index), ElementsAre(1, 2, 3, 0, 9));

  // A variable that appears after the cache was built is not cut short, and keeps its attributes.
  const Variable late{u"Late", EFI_GUID{5}, kPrivateVariable};
  EXPECT_EQ(late.WriteAs(uint32_t{0x04030201}), EFI_SUCCESS);
  EXPECT_EQ(SetVarCacheValue(*FindVariableByName(late.name, late.guid), 0, BytesOf(uint8_t{7})), EFI_SUCCESS);
  driver.stored.resize(5);
  EXPECT_EQ(SaveChangesNoPrompt(), SaveResult::Saved);
  EXPECT_EQ(late.ReadAs<uint32_t>(), 0x04030207u);
}

TEST_F(Values, EachFixedPlaceIsStoredAndCountedAsItsRoleSays) {
  const auto within = [](VariableIndex index, VariableIndex first, VariableIndex last) {
    return index >= first && index <= last;
  };
  // The engine's own variables in NVRAM, whatever their varstores say.
  const auto inNvram = [&](VariableIndex index) {
    return within(index, Var::Language, Var::LegacyDeviceCount) ||
           within(index, Var::DriverOptionCount, Var::DeleteDriverOption) ||
           within(index, Var::FirstBoardVariable, Var::FixedCount - 1);
  };
  // The counts and selections that drive the lists.
  const auto drivesLists = [&](VariableIndex index) {
    return index == Var::DriveList || within(index, Var::DeleteBootOption, Var::LegacyDeviceCount) ||
           within(index, Var::SystemAccess, Var::HealthControllerCount) || index == Var::DriverOptionCount ||
           within(index, Var::AddDriverOption, Var::SpareSettings - 1);
  };
  const VARIABLE_RECORD driversStorage{};
  for (VariableIndex index = Var::Setup; index <= Var::FixedCount; ++index) {
    EXPECT_EQ(IsNvramVariable(index, driversStorage), inNvram(index)) << index;
    EXPECT_EQ(IsSettingVariable(index), !drivesLists(index)) << index;
  }
  EXPECT_TRUE(IsNvramVariable(Var::FixedCount, {.flags = {.efiVarStore = true}}));
  EXPECT_TRUE(IsSettingVariable(Var::None));
}

TEST_F(Values, TheLanguageIsAPositionAndIsStoredAtOnce) {
  BuildLanguageList();
  host::OpenForms();
  for (const std::string_view code : {"zh-cht", "chs"}) {
    const auto position =
        static_cast<uint16_t>(*IndexIf(LanguageList, [code](const auto& language) { return language.code == code; }));
    EXPECT_EQ(SetVarCacheValue(Var::Language, 0, BytesOf(position)), EFI_SUCCESS);
    EXPECT_EQ(GetVarCacheAs<uint16_t>(Var::Language), position);
    EXPECT_TRUE(SameBytes(kPlatformLang.Read(), ByteWriter().Text(code).View()));
  }
  EXPECT_EQ(SetVarCacheValue(Var::Language, 0, BytesOf(uint16_t{99})), EFI_INVALID_PARAMETER);
}

TEST_F(Values, NamedValuesEachHaveOneVariableBesideABufferOfTheSameGuid) {
  const EFI_STRING_ID speed = driver.AddString(u"NAME"), label = driver.AddString(u"Label");
  driver.namedValue = u"00410042";
  Open([&](Builder& f) {
    f.Write(Op(EFI_IFR_VARSTORE_NAME_VALUE_OP, uint16_t{2}, driver.guid));
    f.Numeric({1, {2, speed, 4}}, {0, UINT32_MAX});
    f.String({2, {2, label}}, 0, 6);
    f.Numeric({3, {2, speed, 4}}, {0, UINT32_MAX});
    f.Checkbox(At(4, 0));
  });
  EXPECT_EQ(Value(1), 0x410042u);
  EXPECT_EQ(ReadControlText(driver.Control(2)), u"AB");
  EXPECT_EQ(driver.Control(4).variable, driver.StorageIndex());

  Set(3, 0xAB);
  EXPECT_EQ(Value(1), 0xABu);
  EXPECT_EQ(WriteControlText(driver.Control(2), u"z"), EFI_SUCCESS);
  EXPECT_EQ(SubmitPageValues(driver.Page()->index), EFI_SUCCESS);
  ASSERT_EQ(driver.routed.size(), 3u);
  EXPECT_THAT(Narrow(driver.routed[0]), testing::EndsWith("&NAME=000000AB&"));
  EXPECT_THAT(Narrow(driver.routed[1]), testing::EndsWith("&Label=007A&"));
}

TEST_F(Values, SubmittingAPageStoresItsOwnFieldsAndThoseOfItsSubPages) {
  const Variable inNvram{u"InNvram", driver.guid};
  EXPECT_EQ(inNvram.WriteAs(uint16_t{0}), EFI_SUCCESS);
  driver.stored = {0, 0, 0};
  driver.Publish([&](Builder& f) {
    f.EfiVarStore(2, inNvram, 2);
    f.Form(1, 1, [&] { f.Numeric(At(1, 0), kAnyByte); });
    f.Form(2, 1, [&] {
      f.Numeric(At(2, 1), kAnyByte);
      f.Ref({9}, 3);
    });
    f.Form(3, 1, [&] {
      f.Ref({9}, 2);
      f.Numeric(At(3, 2), kAnyByte);
      f.Numeric({4, {2, 1}}, kAnyByte);
    });
  });
  host::OpenForms();
  for (EFI_QUESTION_ID id = 1; id <= 4; ++id) Set(id, id);
  driver.routeStatus = EFI_DEVICE_ERROR;
  EXPECT_EQ(SubmitPageValues(driver.Page(2)->index), EFI_DEVICE_ERROR);
  EXPECT_EQ(inNvram.ReadAs<uint16_t>(), 0x400) << "the walk goes on after a failure";

  driver.routeStatus = EFI_SUCCESS;
  EXPECT_EQ(SubmitPageValues(driver.Page(2)->index), EFI_SUCCESS);
  EXPECT_THAT(
      Narrow(driver.routed.back()),
      testing::MatchesRegex(
          "GUID=577e00000100[0]{20}&NAME=0043006f006e006600690067&PATH=[0-9a-f]+&OFFSET=0&WIDTH=3&VALUE=030200"));
  EXPECT_EQ(Value(1), 1u) << "another page's change stays in the cache";

  Set(3, 30);
  EXPECT_EQ(DiscardPageValues(driver.Page(2)->index), EFI_SUCCESS);
  EXPECT_THAT(CachedVariable(driver.StorageIndex()), ElementsAre(1, 2, 3));
}

TEST_F(Values, ASaveRoutesOnlyWhatDiffersFromWhatTheDriverHas) {
  Open([](Builder& f) { f.Numeric(At(1, 0), kAnyByte); });
  SaveChangesNoPrompt();
  EXPECT_TRUE(driver.routed.empty());

  // Back to the first value, after another was applied and after another was refreshed.
  Set(1, 5);
  EXPECT_EQ(SubmitPageValues(driver.Page()->index), EFI_SUCCESS);
  Set(1, 0);
  SaveChangesNoPrompt();
  EXPECT_EQ(driver.stored[0], 0);

  driver.stored[0] = 6;
  EXPECT_EQ(RefreshControlValue(driver.Control(1)), EFI_SUCCESS);
  Set(1, 0);
  SaveChangesNoPrompt();
  EXPECT_EQ(driver.stored[0], 0);
}

TEST_F(Values, EachBlockOfADriversAnswerFillsItsOwnPlaceAndTheRestKeepsItsValue) {
  driver.stored = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  Open([](Builder& f) { f.Numeric(At(1, 8), kAnyByte); });
  const VariableIndex index = driver.StorageIndex();
  const struct {
    const char* what;
    std::u16string blocks;
    std::vector<uint8_t> cached;
  } cases[] = {
      {"two blocks",
       u"OFFSET=2&WIDTH=2&VALUE=bbaa&OFFSET=8&WIDTH=1&VALUE=cc",
       {1, 2, 0xAA, 0xBB, 5, 6, 7, 8, 0xCC, 10}},
      {"a block past the end", u"OFFSET=8&WIDTH=4&VALUE=ddccbbaa", {1, 2, 3, 4, 5, 6, 7, 8, 0xAA, 0xBB}},
      {"no value", u"OFFSET=0&WIDTH=2", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {"a value without a width", u"OFFSET=0&WIDTH=1&VALUE=aa&VALUE=bb", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(SetVarCacheValue(index, 0, driver.stored), EFI_SUCCESS);
    driver.blocks = c.blocks;
    RefreshVarCacheEntry(index);
    EXPECT_THAT(CachedVariable(index), testing::ElementsAreArray(c.cached)) << c.what;
  }

  // Asked for one byte, a driver may answer with all of its storage.
  driver.blocks.clear();
  RefreshVarCacheEntry(index);
  driver.blocks = u"OFFSET=0&WIDTH=a&VALUE=0a630807060504030201";
  EXPECT_EQ(RefreshControlValue(driver.Control(1)), EFI_SUCCESS);
  EXPECT_EQ(Value(1), 0x63u);
}

TEST_F(Values, ADateOrTimeInAVariableKeepsItsFieldsInRange) {
  driver.stored = {0xE7, 0x07, 5, 20, 25, 61, 10};
  Open([](Builder& f) {
    f.DateTime(EFI_IFR_DATE_OP, At(1, 0), EFI_QF_STORAGE_NORMAL);
    f.DateTime(EFI_IFR_TIME_OP, At(2, 4), EFI_QF_STORAGE_NORMAL);
  });
  const EFI_TIME wanted{2024, 13, 0, 30, 15, 70};
  EFI_TIME read{};
  for (const EFI_QUESTION_ID id : {1, 2}) {
    EXPECT_EQ(WriteDateTimeValue(driver.Control(id), wanted), EFI_SUCCESS);
    EXPECT_EQ(ReadDateTimeValue(driver.Control(id), read), EFI_SUCCESS);
  }
  EXPECT_EQ(std::tuple(read.Year, read.Month, read.Day, read.Hour, read.Minute, read.Second),
            std::tuple(2024, 5, 20, 0, 15, 10));
}

TEST_F(Values, FormDefaultsFillADriversStorageButNoNvramVariable) {
  const Variable inNvram{u"InNvram", driver.guid};
  EXPECT_EQ(inNvram.WriteAs(uint8_t{4}), EFI_SUCCESS);
  driver.stored = {1, 2, 3};
  Open([&](Builder& f) {
    f.EfiVarStore(2, inNvram, 1);
    f.OneOf(At(1, 0, 2), {}, [&] {
      f.OneOfOption({1, 5}, 1, EFI_IFR_OPTION_DEFAULT);
      f.OneOfOption({1, 6}, 1, EFI_IFR_OPTION_DEFAULT_MFG);
    });
    f.Numeric({2, {2, 0}}, kAnyByte, [&] { f.Default(9, 1); });
  });
  VarCache cache;
  ASSERT_EQ(LoadControlDefaults(cache, DefaultSet::Standard), EFI_SUCCESS);
  EXPECT_THAT(Bytes(cache[driver.StorageIndex()]), ElementsAre(5, 0, 3));
  EXPECT_THAT(Bytes(cache[driver.Control(2).variable]), ElementsAre(4));
  ASSERT_EQ(LoadControlDefaults(cache, DefaultSet::Manufacturing), EFI_SUCCESS);
  EXPECT_THAT(Bytes(cache[driver.StorageIndex()]), ElementsAre(6, 0, 3));
}

TEST_F(Values, APackedStructureKeepsEachDefaultInItsOwnBits) {
  driver.stored = {0xFF, 0xFF, 0xFF};
  Open([&](Builder& f) {
    f.BitFields([&] {
      f.Write(Op(EFI_IFR_CHECKBOX_OP, EFI_IFR_QUESTION_HEADER{{}, 1, FormDriver::kStore, 3}, EFI_IFR_CHECKBOX_DEFAULT));
      f.BitNumeric(At(2, 4), 7, {0, 127, 1}, [&] { f.Default(0x41, 4); });
      f.BitNumeric(At(3, 11), 7, {0, 127, 1}, [&] { f.Default(0x22, 4, EFI_HII_DEFAULT_CLASS_MANUFACTURING); });
    });
  });
  VarCache cache;
  ASSERT_EQ(LoadControlDefaults(cache, DefaultSet::Standard), EFI_SUCCESS);
  // Bit 3 is set, bits 4 to 10 hold 0x41, bits 11 to 17 0, and every other bit is as stored.
  EXPECT_THAT(Bytes(cache[driver.StorageIndex()]), ElementsAre(0b0001'1111, 0b0000'0100, 0b1111'1100));
  ASSERT_EQ(LoadFormDefaults(driver.Page()->index, EFI_HII_DEFAULT_CLASS_MANUFACTURING), EFI_SUCCESS);
  EXPECT_THAT(Bytes(CachedVariable(driver.StorageIndex())), ElementsAre(0xFF, 0b0001'0111, 0b1111'1101));
  EXPECT_EQ(std::tuple(Value(1), Value(2), Value(3)), std::tuple(1u, 0x7Fu, 0x22u));
}

TEST_F(Values, ANewMachineHoldsTheDefaultsAndEveryChoiceHasItsValue) {
  host::OpenForms();
  for (const CONTROL_RECORD& control : Model().controls) {
    if (control.DefaultWidth() == 0) continue;
    SCOPED_TRACE(Narrow(*GetHiiString(control.handle, control.prompt)));
    const uint64_t standard = NumberIn(control.standardDefault);
    EXPECT_EQ(ReadControlNumber(control), standard);
    EXPECT_EQ(FindQuestion(control.page, control.questionId), &control) << "two settings share a place";
    if (control.Is(ControlType::OneOf)) EXPECT_TRUE(FindBy(IfrGetOptions(control).list, &IfrOption::value, standard));
  }
  EXPECT_EQ(kTimeout.ReadAs<uint16_t>(), 3);
}

}  // namespace
}  // namespace engine
