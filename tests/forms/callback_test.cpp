/*
 * Plays a forms driver and the user at once, and checks what passes between them when a question
 * with the callback flag is changed, retrieved, given defaults or triggered as an action. A test
 * publishes questions through the fixture's driver, installs an onCallback that answers as the
 * case needs, makes a change and then compares the cached value, the driver's storage and the
 * recorded calls. The same callbacks reach back into the form browser protocol, which reads and
 * writes the cached variable as configuration text. The last tests cover refresh events and
 * SendForm, where the set of open forms changes while the call runs.
 */
#include "engine/core/passwords.h"
#include "engine/core/settings/save.h"
#include "engine/core/strings.h"
#include "engine/forms/callbacks.h"
#include "engine/forms/dynamic_forms.h"
#include "engine/forms/form_browser.h"
#include "engine/forms/parser.h"
#include "engine/forms/publishers.h"
#include "platform/event.h"
#include "platform/text.h"
#include "tests/forms/forms_fixture.h"
#include "tests/host/hii.h"

namespace engine {
namespace {

constexpr uint8_t kCalls = EFI_IFR_FLAG_CALLBACK;
constexpr EFI_BROWSER_ACTION kChanging = EFI_BROWSER_ACTION_CHANGING, kChanged = EFI_BROWSER_ACTION_CHANGED;

class Callbacks : public FormsTest {
 protected:
  // Question 1 takes two bytes at offset 2 and calls the driver; question 2 takes one byte at
  // offset 4 and does not. The stored byte is set before opening, so question 1 starts at 1.
  void OpenTwoNumbers() {
    driver.stored[2] = 1;
    Open([](Builder& f) {
      f.Numeric(At(1, 2, 2, kCalls), {0, 999});
      f.Numeric(At(2, 4), kAnyByte);
    });
  }

  /// As the user interface changes a value.
  EFI_STATUS Change(EFI_QUESTION_ID id, uint64_t value) {
    // Drops earlier calls, so that Calls() afterwards tells of this change alone.
    driver.calls.clear();
    return ChangeQuestion(driver.Control(id), {.write = [&] { return WriteControlNumber(driver.Control(id), value); }})
        .status;
  }

  // Reduces the record to pairs of action and value in the order of the calls, so one comparison
  // covers order, number and contents.
  std::vector<std::pair<EFI_BROWSER_ACTION, uint64_t>> Calls() const {
    std::vector<std::pair<EFI_BROWSER_ACTION, uint64_t>> calls;
    for (const auto& call : driver.calls) calls.emplace_back(call.action, call.value);
    return calls;
  }

  // The size passed is in bytes and leaves out the terminator. It is a local copy, so a caller
  // sees the status but not the size that the browser asks for.
  EFI_STATUS Browser(std::u16string& text, bool retrieve) {
    size_t size = text.size() * sizeof(char16_t);
    return FormBrowser().BrowserCallback(&FormBrowser(), &size, text.data(), retrieve, &driver.guid, u"Config");
  }
};

TEST_F(Callbacks, ADriverRefusesRoundsOrLetsBe) {
  OpenTwoNumbers();
  // Each case changes question 1 from 1 to 307. Success lets the driver's edit count: 307 / 10 *
  // 10 = 300 is cached and then announced. A refusal brings back the 1 and ends the exchange.
  // Unsupported passes for consent, so 307 stays and the result is success. Not found also leaves
  // 307, but is reported and no Changed call follows.
  const struct {
    const char* what;
    EFI_STATUS answer, result;
    uint64_t cached;
    std::vector<std::pair<EFI_BROWSER_ACTION, uint64_t>> calls;
  } cases[] = {
      {"rounded", EFI_SUCCESS, EFI_SUCCESS, 300, {{kChanging, 307}, {kChanged, 300}}},
      {"refused", EFI_INVALID_PARAMETER, EFI_INVALID_PARAMETER, 1, {{kChanging, 307}}},
      {"not handled", EFI_UNSUPPORTED, EFI_SUCCESS, 307, {{kChanging, 307}, {kChanged, 307}}},
      {"not found", EFI_NOT_FOUND, EFI_NOT_FOUND, 307, {{kChanging, 307}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The case before may have left 300 or 307, and a refusal shows that the old value returns
    // only when it starts from 1.
    Set(1, 1);
    driver.onCallback = [&](const auto& call, EFI_IFR_TYPE_VALUE& value, auto&) {
      // While the driver is asked, the new value travels in the argument and the cache still reads
      // 1; by the Changed call the cache holds the final value.
      EXPECT_EQ(Value(1), call.action == kChanging ? 1 : c.cached);
      EXPECT_EQ(call.type, EFI_IFR_TYPE_NUM_SIZE_16);
      if (c.answer == EFI_SUCCESS) value.u16 = value.u16 / 10 * 10;
      return c.answer;
    };
    EXPECT_EQ(Change(1, 307), c.result);
    EXPECT_EQ(Value(1), c.cached);
    EXPECT_EQ(Calls(), c.calls);
  }
}

TEST_F(Callbacks, AChangeStaysWhenTheDriverTakesNoCallbacks) {
  OpenTwoNumbers();
  // Removed after opening, so the question still carries its callback flag with nobody left to
  // call. The status then says unsupported, unlike the case above where a driver gives that answer
  // itself.
  gBS->UninstallProtocolInterface(DriverOf(driver.handle), &EFI_HII_CONFIG_ACCESS_PROTOCOL::kGuid,
                                  ConfigAccessOf(driver.handle));
  EXPECT_EQ(Change(1, 307), EFI_UNSUPPORTED);
  EXPECT_EQ(Value(1), 307u);
}

TEST_F(Callbacks, AValueThatCouldNotBeWrittenIsNotTold) {
  OpenTwoNumbers();
  driver.calls.clear();
  // The write itself fails, so there is no new value to offer: neither Changing nor Changed is
  // sent, and the error comes back as it is.
  const ChangeResult result = ChangeQuestion(driver.Control(1), {.write = [] { return EFI_DEVICE_ERROR; }});
  EXPECT_FALSE(result.stands);
  EXPECT_EQ(result.status, EFI_DEVICE_ERROR);
  EXPECT_TRUE(driver.calls.empty());
}

TEST_F(Callbacks, ApplyStoresTheNewValueAndDiscardDropsIt) {
  OpenTwoNumbers();
  // Captured by reference, so that the one callback asks for an apply first and for a discard
  // later.
  EFI_BROWSER_ACTION_REQUEST wanted = EFI_BROWSER_ACTION_REQUEST_FORM_APPLY;
  driver.onCallback = [&](const auto& call, auto&, EFI_BROWSER_ACTION_REQUEST& request) {
    if (call.action == kChanging) request = wanted;
    return EFI_SUCCESS;
  };
  Set(2, 4);
  Change(1, 7);
  // Apply covers the whole form: the 4 of question 2, which has no callback, is stored along with
  // the 7.
  EXPECT_EQ(std::pair(driver.stored[2], driver.stored[4]), std::pair(uint8_t{7}, uint8_t{4}));

  wanted = EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD;
  Set(2, 5);
  Change(1, 8);
  // Discard also works on the whole form and goes back to what was last applied: 8 becomes 7 and 5
  // becomes 4.
  EXPECT_EQ(Value(1), 7u);
  EXPECT_EQ(Value(2), 4u);
}

TEST_F(Callbacks, AFormTakesADefaultStoreFromTheDriverOrElseFromItself) {
  // Adds the store's number modulo 8 to the base, which makes the source of a default visible:
  // from 20, store 0x0001 gives 21, 0x8002 gives 22 and the other three give 20.
  const auto defaults = [](Builder& f, uint64_t value) {
    for (const uint16_t store : {0x0000, 0x0001, 0x4000, 0x8002, 0x1000}) f.Default(value + store % 8, 1, store);
  };
  Open([&](Builder& f) {
    f.Numeric(At(1, 0, 1, kCalls), kAnyByte, [&] { defaults(f, 10); });
    f.Numeric(At(2, 1, 1, kCalls), kAnyByte, [&] { defaults(f, 20); });
    f.Numeric(At(3, 2), kAnyByte, [&] { f.Default(30, 1, 0x4000); });
  });
  // The driver knows a default for the first question only.
  driver.onCallback = [](const FormDriver::Call& call, EFI_IFR_TYPE_VALUE& value, auto&) {
    if (call.question != 1) return EFI_NOT_FOUND;
    value.u8 = 99;
    return EFI_SUCCESS;
  };
  // A store's distance from the start of its class is added to the first action of that class, so
  // 0x8002 asks with 0x3002. For store 0x1000 the sum would be 0x2000, which already stands for
  // store 0x4000; the driver is not asked and the form's own defaults apply.
  const struct {
    uint16_t store;
    std::optional<EFI_BROWSER_ACTION> action;
    uint64_t first, second, third;
  } cases[] = {
      {0x0000, EFI_BROWSER_ACTION_DEFAULT_STANDARD, 99, 20, 7},
      {0x0001, EFI_BROWSER_ACTION_DEFAULT_MANUFACTURING, 99, 21, 7},
      {0x4000, 0x2000, 99, 20, 30},
      {0x8002, 0x3002, 99, 22, 7},
      {0x1000, std::nullopt, 10, 20, 7},  // Beyond the actions of its class.
  };
  for (const auto& c : cases) {
    // No default gives 7, so a question that still reads 7 was left alone.
    for (const EFI_QUESTION_ID id : {1, 2, 3}) Set(id, 7);
    driver.calls.clear();
    EXPECT_EQ(LoadFormDefaults(driver.Page()->index, c.store), EFI_SUCCESS);
    EXPECT_EQ(std::tuple(Value(1), Value(2), Value(3)), std::tuple(c.first, c.second, c.third)) << c.store;
    std::vector<EFI_BROWSER_ACTION> asked;
    for (const auto& call : driver.calls) asked.push_back(call.action);
    // Both questions with the callback flag are asked, though the driver answers for the first
    // alone; the third is not asked.
    EXPECT_EQ(asked, (c.action ? std::vector{*c.action, *c.action} : std::vector<EFI_BROWSER_ACTION>())) << c.store;
  }
}

TEST_F(Callbacks, TheBrowsersCopyIsReadAndWrittenFieldByField) {
  driver.stored = {0xA0, 0xA1, 0xA2, 0xA3, 0xA4};
  OpenTwoNumbers();
  // Room for the 33 characters of the answer and its terminator.
  std::u16string text(40, 0);
  EXPECT_EQ(Browser(text, true), EFI_UNSUPPORTED) << "outside a callback";
  driver.onCallback = [&](auto&...) {
    // A value is written with its highest byte first, so 0c0B at offset 3 puts 0x0B into byte 3
    // and 0x0C into byte 4. The second text starts with a field that fits, but its next one ends
    // at 4 + 2 = 6 in a variable of five bytes; byte 0 keeping 0xA0 shows that nothing of it was
    // written.
    std::u16string none, write = u"OFFSET=1&WIDTH=1&VALUE=5&OFFSET=0003&WIDTH=2&VALUE=0c0B",
                         outside = u"OFFSET=0&WIDTH=1&VALUE=1&OFFSET=4&WIDTH=2&VALUE=1";
    EXPECT_EQ(Browser(none, true), EFI_BUFFER_TOO_SMALL);
    EXPECT_EQ(Browser(write, false), EFI_SUCCESS);
    EXPECT_EQ(Browser(outside, false), EFI_INVALID_PARAMETER);
    return Browser(text, true);
  };
  EXPECT_EQ(CallActionCallback(driver.Control(1)), EFI_SUCCESS);
  EXPECT_THAT(CachedVariable(driver.StorageIndex()), ElementsAre(0xA0, 5, 1, 0x0B, 0x0C));
  // The bytes A0 05 01 0B 0C, read from the last to the first.
  EXPECT_TRUE(EqualIgnoringCase(text.c_str(), u"OFFSET=0&WIDTH=5&VALUE=0C0B0105A0"));
}

TEST_F(Callbacks, ADriverCalledForAQuestionWithoutStorageReachesItsBufferStorage) {
  Open([](Builder& f) {
    f.Numeric(At(2, 4), kAnyByte);
    f.Action({5, {}, 0, 0, kCalls});
  });
  driver.onCallback = [&](auto&...) {
    std::u16string none, write = u"OFFSET=4&WIDTH=1&VALUE=7";
    size_t size = 0;
    // Without a GUID and name the browser has to find the storage by itself. An empty buffer
    // serves to ask for the size.
    EXPECT_EQ(FormBrowser().BrowserCallback(&FormBrowser(), &size, none.data(), true, nullptr, nullptr),
              EFI_BUFFER_TOO_SMALL);
    EXPECT_GT(size, 0u);
    size = write.size() * sizeof(char16_t);
    return FormBrowser().BrowserCallback(&FormBrowser(), &size, write.data(), false, nullptr, nullptr);
  };
  EXPECT_EQ(CallActionCallback(driver.Control(5)), EFI_SUCCESS);
  EXPECT_EQ(Value(2), 7u);
}

TEST_F(Callbacks, AQuestionWithoutStorageNeverTouchesTheMainVariable) {
  Open([](Builder& f) {
    // Store 0 means no storage. Question 2 shares nothing with it but the callback flag.
    f.Numeric({1, {0, 0xFFFF}, 0, 0, kCalls}, kAnyByte);
    f.Numeric(At(2, 0, 1, kCalls), kAnyByte);
  });
  const Buffer setup = CopyVarCacheEntry(Var::Setup);
  EXPECT_EQ(Change(1, 9), EFI_SUCCESS);
  EXPECT_EQ(Value(1), 9u);
  EXPECT_TRUE(SameBytes(CachedVariable(Var::Setup), setup));
}

TEST_F(Callbacks, TextsAndLongListsReachTheDriverWhole) {
  const ifr::Option options[] = {{1, 1}, {1, 2}, {1, 3}, {1, 4}};
  Open([&](Builder& f) {
    f.String(At(1, 0, 1, kCalls), 0, 4);
    f.OrderedList(At(2, 8, 8, kCalls), options);
  });
  const EFI_STRING_ID answer = driver.AddString(u"too long");
  driver.onCallback = [&](const auto& call, EFI_IFR_TYPE_VALUE& value, auto&) {
    // The list starts at offset 8 of the variable, so byte 24 here must turn up as byte 32 there.
    // A list cut short on its way to or from the driver would lose it.
    if (call.type == EFI_IFR_TYPE_BUFFER) reinterpret_cast<uint8_t*>(&value)[24] = 4;
    // Replaces the text just once, as later rounds no longer find "abcd". The question holds four
    // characters, so "too long" arrives as "too ".
    if (call.type == EFI_IFR_TYPE_STRING && GetHiiString(driver.handle, value.string) == u"abcd") value.string = answer;
    return EFI_SUCCESS;
  };
  EXPECT_EQ(WriteControlText(driver.Control(1), u"abcd"), EFI_SUCCESS);
  CallFormCallbacks(CallbackAction::Retrieve);
  EXPECT_EQ(ReadControlText(driver.Control(1)), u"too ");
  EXPECT_EQ(CachedVariable(driver.StorageIndex())[32], 4);

  // Texts are lent to the driver as HII strings. Counting after a first round and again after five
  // more shows that none of them stay behind.
  const size_t strings = host::AllHiiStrings().size();
  for (int i = 0; i < 5; ++i) CallFormCallbacks(CallbackAction::Retrieve);
  EXPECT_EQ(host::AllHiiStrings().size(), strings);
}

TEST_F(Callbacks, APasswordIsPassedInTheClearAndKeptOnlyHashed) {
  Open([](Builder& f) {
    f.EfiVarStore(2, kEngineSetup, sizeof(ENGINE_SETUP));
    f.Password({1, {2, 0}, 0, 0, kCalls}, 3, 20);
  });
  std::optional<std::u16string> seen;
  driver.onCallback = [&](const auto&, EFI_IFR_TYPE_VALUE& value, auto&) {
    seen = GetHiiString(driver.handle, value.string);
    return EFI_SUCCESS;
  };
  EXPECT_TRUE(ChangeQuestion(driver.Control(1), {.clearText = u"sesame"}).stands);
  EXPECT_EQ(seen, u"sesame");
  EXPECT_THAT(host::AllHiiStrings(), testing::Not(testing::Contains(u"sesame")));

  // The driver hands its value back unchanged here, and the stored hash must outlast that. Twenty
  // characters of two bytes make the 40 bytes compared.
  CallFormCallbacks(CallbackAction::Retrieve);
  EXPECT_TRUE(IsStoredPassword(CachedVariable(Var::Passwords).first(40), u"sesame"));
}

TEST_F(Callbacks, ARefreshEventIsServedFromTheLoopAndEndsWithTheForms) {
  static constexpr EFI_GUID kGroup{42};
  const size_t events = host::gRecords.openEvents;
  Open([](Builder& f) { f.Numeric(At(1, 0), kAnyByte, [&] { f.Write(Op(EFI_IFR_REFRESH_ID_OP, kGroup)); }); });
  // Changed behind the cache. Signalling the event merely leaves work pending, so the question
  // reads 0 until the loop processes it.
  driver.stored[0] = 6;
  EXPECT_EQ(SignalEventGroup(kGroup), EFI_SUCCESS);
  EXPECT_EQ(Value(1), 0u);
  ASSERT_TRUE(PackageNotificationsPending());
  ProcessPackageNotifications();
  EXPECT_EQ(Value(1), 6u);
  EXPECT_THAT(frontEnd.refreshed, ElementsAre(1));

  FreeParsedForms();
  EXPECT_EQ(host::gRecords.openEvents, events);
}

TEST_F(Callbacks, ASaveUnderSendFormLeavesTheBoardsSettingsAlone) {
  driver.PublishForm([](Builder& f) { f.Numeric(At(1, 0), kAnyByte); });
  host::OpenForms();
  // The driver's question has offset 0 in its own storage too, so a save that mixed the two up
  // would replace this 0x5A by 7.
  EXPECT_EQ(SetVarCacheValue(Var::Setup, 0, BytesOf(uint8_t{0x5A})), EFI_SUCCESS);
  ASSERT_EQ(SaveChangesNoPrompt(), SaveResult::Saved);
  const Buffer setup = ReadSetupVariable(Var::Setup);
  // Runs while SendForm is active, so the forms opened and the save made here belong to its
  // request.
  frontEnd.onStart = [&] {
    host::OpenForms();
    Set(1, 7);
    EXPECT_EQ(SaveChangesNoPrompt(), SaveResult::Saved);
    return EFI_SUCCESS;
  };
  FormBrowser().SendForm(&FormBrowser(), &driver.handle, 1, nullptr, 0, nullptr, nullptr);
  EXPECT_EQ(driver.stored[0], 7);
  host::OpenForms();
  EXPECT_TRUE(SameBytes(ReadSetupVariable(Var::Setup), setup));
}

TEST_F(Callbacks, SendFormShowsOnlyTheGivenFormsAndReturnsAtTheCallersPriority) {
  FormDriver other(2), formless(3);
  for (FormDriver* each : {&driver, &other}) each->PublishForm([](Builder& f) { f.Checkbox(At(1, 0)); });
  // Strings without forms make a valid handle with nothing to show. Alone it is not found; next to
  // a driver with forms it is passed over.
  formless.AddString(u"no forms");
  const auto send = [](std::vector<EFI_HII_HANDLE> handles) {
    return FormBrowser().SendForm(&FormBrowser(), handles.data(), handles.size(), nullptr, 0, nullptr, nullptr);
  };
  frontEnd.onStart = [&] {
    EXPECT_EQ(CurrentTpl(), TPL_APPLICATION);
    host::OpenForms();
    EXPECT_FALSE(driver.Page()->flags.noTab);
    EXPECT_FALSE(other.Page() || FindPageByFormSetGuid(kMainFormSetGuid));
    // An unusual status, so that seeing it again below proves that SendForm passes on the front
    // end's answer.
    return EFI_WARN_UNKNOWN_GLYPH;
  };
  // The forms must run at application level although the caller is raised, and the caller must get
  // its own level back.
  const TplGuard raised(TPL_CALLBACK);
  EXPECT_EQ(send({}), EFI_INVALID_PARAMETER);
  EXPECT_EQ(send({formless.handle}), EFI_NOT_FOUND);
  EXPECT_EQ(send({formless.handle, driver.handle}), EFI_WARN_UNKNOWN_GLYPH);
  EXPECT_EQ(CurrentTpl(), TPL_CALLBACK);
  EXPECT_EQ(CurrentFormRequest(), nullptr);
}

}  // namespace
}  // namespace engine
