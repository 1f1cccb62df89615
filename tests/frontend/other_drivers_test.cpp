// The forms of other drivers in setup: as dynamic pages, while they change, and through `SendForm`.
#include "engine/core/strings.h"
#include "frontend/pages/change_log.h"
#include "platform/contracts/engine_variables.h"
#include "platform/event.h"
#include "platform/uefi/hii_popup.h"
#include "tests/support/engine/form_driver.h"
#include "tests/support/frontend/setup_rig.h"

namespace host {
namespace {

class OtherDriver : public testing::Test {
 protected:
  ifr::Question Named(const std::u16string& prompt, EFI_QUESTION_ID id, uint8_t width = 1, uint8_t flags = 0) {
    ifr::Question question = FormDriver::At(id, id * sizeof(uint64_t), width, flags);
    question.prompt = driver.AddString(prompt);
    return question;
  }

  void Publish(const FormDriver::Forms& statements) {
    constexpr EFI_STRING_ID kFormSetTitle = 1;
    driver.PublishForm(statements);
    engine::SetStringAllLanguages(driver.handle, kFormSetTitle, u"Controller");
  }

  void PublishSwitch(const std::u16string& prompt, uint8_t flags = 0) {
    Publish([&](ifr::Builder& f) { f.Checkbox(Named(prompt, 1, 1, flags)); });
  }

  EFI_STATUS SendForm(EFI_BROWSER_ACTION_REQUEST* request = nullptr) {
    auto* browser = Locate<EFI_FORM_BROWSER2_PROTOCOL>();
    return browser->SendForm(browser, &driver.handle, 1, nullptr, 0, nullptr, request);
  }

  SetupRig& OpenItsPage() { return setup.Enter().OpenTab(u"Advanced").Open(u"Controller"); }
  uint64_t Stored(EFI_QUESTION_ID id) const { return *ReadAt<uint64_t>(driver.stored, id * sizeof(uint64_t)); }

  SetupRig setup;
  FormDriver driver;
};

TEST_F(OtherDriver, WideValuesAreSteppedKeptAndSavedWhole) {
  WriteAt<uint32_t>(driver.stored, 2 * sizeof(uint64_t), 0x7777'0000);
  Publish([&](ifr::Builder& f) {
    const ifr::Option options[] = {{driver.AddString(u"High"), 0x2'0000}, {driver.AddString(u"Low"), 0x1'0000}};
    f.Numeric(Named(u"Delay", 1, 2), {0, 5000, 1000});
    f.OneOf(Named(u"Level", 2, 4), options);
    f.OneOf(Named(u"Nothing to choose", 3), {});
    f.String(Named(u"Name", 4), 0, 4);
    f.OrderedList(Named(u"Order", 6), options);
  });
  // A value that no option has shows none, and stays.
  EXPECT_EQ(OpenItsPage().ValueOf(u"Level"), u"");
  setup.FocusRow(u"Delay")
      .Type(u"++")
      .Open(u"Nothing to choose")
      .Press(kEscape)
      .FocusRow(u"Name")
      .Type(u"abcdef")
      .Press(kEnter);
  EXPECT_EQ(setup.ValueOf(u"Name"), u"abcd");
  setup.Press(kF10).Press(kEnter);
  EXPECT_EQ(Stored(1), 2000u);
  EXPECT_EQ(Stored(2), 0x7777'0000u);
  EXPECT_EQ(Stored(4), 0x0064'0063'0062'0061u);
}

TEST_F(OtherDriver, ItsChangesAreToldBeforeTheSaveThatStoresThem) {
  Publish([&](ifr::Builder& f) {
    f.Checkbox(Named(u"Cache", 1));
    f.String(Named(u"Name", 2), 0, 4);
  });
  OpenItsPage().FocusRow(u"Name").Type(u"ab").Press(kEnter);
  EXPECT_TRUE(setup.Press(kF10).Shows(u"Other settings have changed."));
  EXPECT_FALSE(setup.Shows(u"You have not made any changes"));
  setup.Press(kEscape).Open(u"Cache").FocusRow(u"Name").Press(kBackspace, 2).Press(kEnter);
  EXPECT_TRUE(setup.Press(kF10).Shows(u"Other settings have changed.")) << "the switch";
  setup.Press(kEscape).Open(u"Cache");
  EXPECT_TRUE(setup.Press(kF10).Shows(u"You have not made any changes")) << "each is back as it was";
  setup.Press(kEscape).Open(u"Cache").Press(kF10).Press(kEnter);
  EXPECT_EQ(Stored(1), 1u);
}

TEST_F(OtherDriver, AnOrderedListThatNamesNoneOfItsOptionsShowsAndStoresThemAll) {
  Publish([&](ifr::Builder& f) {
    const ifr::Option options[] = {
        {driver.AddString(u"Network"), 3}, {driver.AddString(u"Disk"), 1}, {driver.AddString(u"Stick"), 2}};
    f.OrderedList(Named(u"Order", 1), options);
  });
  EXPECT_EQ(OpenItsPage().ValueOf(u"Order"), u"Network, Disk, Stick");
  EXPECT_TRUE(setup.Press(kF10).Shows(u"You have not made any changes")) << "the user has changed nothing";
  setup.Press(kEnter);
  EXPECT_EQ(Stored(1), 0x02'01'03u);
}

TEST_F(OtherDriver, ARefusedChangeSpringsBack) {
  PublishSwitch(u"Cache", EFI_IFR_FLAG_CALLBACK);
  driver.onCallback = [](const FormDriver::Call& call, auto&, auto&) {
    return call.action == EFI_BROWSER_ACTION_CHANGING ? EFI_ACCESS_DENIED : EFI_UNSUPPORTED;
  };
  EXPECT_EQ(OpenItsPage().Open(u"Cache").ValueOf(u"Cache"), u"0");
}

TEST_F(OtherDriver, ACallbackCanCloseItsFormWithOrWithoutItsValues) {
  Publish([&](ifr::Builder& f) {
    f.Checkbox(Named(u"Cache", 1));
    f.Action({2, {}, driver.AddString(u"Commit"), 0, EFI_IFR_FLAG_CALLBACK});
    f.Action({3, {}, driver.AddString(u"Forget"), 0, EFI_IFR_FLAG_CALLBACK});
  });
  driver.onCallback = [](const FormDriver::Call& call, auto&, EFI_BROWSER_ACTION_REQUEST& request) {
    if (call.action == EFI_BROWSER_ACTION_CHANGED)
      request = call.question == 2 ? EFI_BROWSER_ACTION_REQUEST_FORM_SUBMIT_EXIT
                                   : EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD_EXIT;
    return EFI_SUCCESS;
  };
  EXPECT_EQ(OpenItsPage().Open(u"Cache").Open(u"Forget").Focused(), u"Controller");
  EXPECT_EQ(setup.Press(kEnter).ValueOf(u"Cache"), u"0");
  EXPECT_EQ(setup.Open(u"Cache").Open(u"Commit").Focused(), u"Controller");
  EXPECT_EQ(Stored(1), 1u);
}

TEST_F(OtherDriver, AFormThatComesChangesAndGoesIsFollowed) {
  setup.Enter().OpenTab(u"Advanced");
  const auto countBefore = kDynamicPageCount.ReadAs<uint64_t>();
  setup.Call([&] { PublishSwitch(u"First edition"); });
  EXPECT_TRUE(setup.Open(u"Controller").Shows(u"First edition"));

  setup.Call([&] { PublishSwitch(u"Second edition"); });
  EXPECT_TRUE(setup.Shows(u"Advanced\\Controller"));
  EXPECT_FALSE(setup.Shows(u"First edition"));
  EXPECT_EQ(setup.Open(u"Second edition").ValueOf(u"Second edition"), u"1");

  setup.Call([&] { driver.Remove(); });
  EXPECT_TRUE(setup.Shows(u"CPU Configuration"));
  EXPECT_FALSE(setup.Shows(u"Controller"));
  EXPECT_EQ(kDynamicPageCount.ReadAs<uint64_t>(), countBefore);
  EXPECT_TRUE(setup.Open(u"USB Configuration").Shows(u"XHCI Hand-off"));
}

TEST_F(OtherDriver, ARowThatRebuildsItsFormKeepsTheFocus) {
  // The driver adds a row to the form from its callback, which puts the form under another page.
  const ifr::Question add{2, {}, driver.AddString(u"Add"), 0, EFI_IFR_FLAG_CALLBACK}, added = Named(u"Added", 1),
                                                                                      last = Named(u"Last", 3);
  const auto publish = [&](bool withAdded) {
    Publish([&](ifr::Builder& f) {
      f.Action(add);
      if (withAdded) f.Checkbox(added);
      f.Checkbox(last);
    });
  };
  publish(false);
  driver.onCallback = [&](const FormDriver::Call& call, auto&, auto&) {
    if (call.action == EFI_BROWSER_ACTION_CHANGED) publish(true);
    return EFI_SUCCESS;
  };
  OpenItsPage().Open(u"Add");
  EXPECT_TRUE(setup.Shows(u"Added"));
  EXPECT_EQ(setup.Focused(), u"Add");
  EXPECT_EQ(setup.Press(kDown).Focused(), u"Added");
  EXPECT_EQ(setup.Press(kDown).Focused(), u"Last");
}

TEST_F(OtherDriver, AFormRebuiltBehindTheShownOneKeepsTheFocusOnTheWayBack) {
  const ifr::Question details{4, {}, driver.AddString(u"Details"), 0, 0},
      add{2, {}, driver.AddString(u"Add"), 0, EFI_IFR_FLAG_CALLBACK}, added = Named(u"Added", 1);
  const EFI_STRING_ID detailsTitle = driver.AddString(u"Details page");
  const auto publish = [&](bool withAdded) {
    driver.Publish([&](ifr::Builder& f) {
      f.Form(1, 1, [&] {
        f.Ref(details, 2);
        if (withAdded) f.Checkbox(added);
      });
      f.Form(2, detailsTitle, [&] { f.Action(add); });
    });
    engine::SetStringAllLanguages(driver.handle, 1, u"Controller");
  };
  publish(false);
  driver.onCallback = [&](const FormDriver::Call& call, auto&, auto&) {
    if (call.action == EFI_BROWSER_ACTION_CHANGED) publish(true);
    return EFI_SUCCESS;
  };
  OpenItsPage().Open(u"Details").Open(u"Add");
  EXPECT_EQ(setup.Press(kEscape).Focused(), u"Details");
  EXPECT_TRUE(setup.Shows(u"Added"));
}

TEST_F(OtherDriver, AFormSetRebuiltWithMoreRowsKeepsItsPlaceInTheList) {
  PublishSwitch(u"Cache");
  FormDriver other(2);
  other.PublishForm([&](ifr::Builder& f) { f.Checkbox(FormDriver::At(1, 0)); });
  engine::SetStringAllLanguages(other.handle, 1, u"Adapter");
  setup.Enter().OpenTab(u"Advanced").FocusRow(u"Controller");
  EXPECT_EQ(setup.Press(kDown).Focused(), u"Adapter");

  setup.Open(u"Controller");
  setup.Call([&] {
    Publish([&](ifr::Builder& f) {
      f.Checkbox(Named(u"Cache", 1));
      f.Checkbox(Named(u"More", 2));
    });
  });
  EXPECT_TRUE(setup.Shows(u"More"));
  EXPECT_EQ(setup.Press(kEscape).Focused(), u"Controller");
  EXPECT_EQ(setup.Press(kDown).Focused(), u"Adapter");
}

TEST_F(OtherDriver, SendFormShowsOnlyItsFormsAndRefusesToNest) {
  PublishSwitch(u"Cache");
  std::optional<EFI_TPL> afterward;
  EFI_BROWSER_ACTION_REQUEST request = EFI_BROWSER_ACTION_REQUEST_RESET;
  EXPECT_EQ(kTimeout.WriteAs<uint16_t>(UINT16_MAX), EFI_SUCCESS);
  const Event application = Event::After(Seconds(2), [&] {
    EXPECT_EQ(SendForm(&request), EFI_SUCCESS);
    afterward = CurrentTpl();
  });
  ASSERT_TRUE(setup.RunUntil([&] { return setup.Shows(u"Cache"); }));
  EXPECT_FALSE(setup.Wait(100).Screenshot("send_form").Shows(u"Main"));

  setup.Call([&] { EXPECT_EQ(SendForm(), EFI_UNSUPPORTED); });
  EXPECT_TRUE(setup.Shows(u"SendForm Not suppored Nestedly or from Valid Setup Context!"));
  EXPECT_TRUE(setup.Press(kEnter).Shows(u"Cache"));
  setup.Press(kEscape).Press(kEnter).Click(u"Leave Setup");
  EXPECT_EQ(afterward, TPL_CALLBACK);
  EXPECT_EQ(request, EFI_BROWSER_ACTION_REQUEST_NONE);
}

// A driver may ask the user to pick something from forms of its own, as the platform's file browser does.
TEST_F(OtherDriver, FormsThatADriverSendsFromItsCallbackArePagesOfSetupUntilTheyAreLeft) {
  constexpr EFI_QUESTION_ID kChoose = 2, kPick = 1;
  FormDriver explorer(2);
  explorer.PublishForm([&](ifr::Builder& f) {
    ifr::Question pick = FormDriver::At(kPick, 0, 1, EFI_IFR_FLAG_CALLBACK);
    pick.prompt = explorer.AddString(u"Pick");
    f.Checkbox(pick);
  });
  engine::SetStringAllLanguages(explorer.handle, 1, u"Explorer");
  explorer.onCallback = [](const FormDriver::Call& call, auto&, EFI_BROWSER_ACTION_REQUEST& request) {
    if (call.action == EFI_BROWSER_ACTION_CHANGED) request = EFI_BROWSER_ACTION_REQUEST_EXIT;
    return EFI_SUCCESS;
  };
  Publish([&](ifr::Builder& f) {
    f.Checkbox(Named(u"Cache", 1));
    f.Action({kChoose, {}, driver.AddString(u"Choose"), 0, EFI_IFR_FLAG_CALLBACK});
  });
  std::vector<EFI_STATUS> sent;
  driver.onCallback = [&](const FormDriver::Call& call, auto&, auto&) {
    if (call.action == EFI_BROWSER_ACTION_CHANGING && call.question == kChoose) {
      auto* browser = Locate<EFI_FORM_BROWSER2_PROTOCOL>();
      sent.push_back(browser->SendForm(browser, &explorer.handle, 1, nullptr, 0, nullptr, nullptr));
    }
    return EFI_SUCCESS;
  };

  EXPECT_TRUE(OpenItsPage().Open(u"Choose").Shows(u"Controller\\Explorer"));
  EXPECT_FALSE(setup.Screenshot("sent_form").Shows(u"Cache"));
  EXPECT_EQ(setup.Press(kEscape).Focused(), u"Choose") << "the way back leads to the caller";
  EXPECT_EQ(sent, std::vector<EFI_STATUS>{EFI_SUCCESS});
  EXPECT_TRUE(setup.Open(u"Choose").Open(u"Pick").Shows(u"Cache")) << "the driver's request leaves them";
  EXPECT_EQ(explorer.stored[0], 0) << "left without being submitted";
  EXPECT_EQ(sent.size(), 2u);
}

// What a driver sent stays, once it is left, where the same forms would be had the driver only published them.
TEST_F(OtherDriver, FormsThatADriverSentAndKeptAreListedAsItsOtherFormsOnceLeft) {
  constexpr EFI_QUESTION_ID kSendSetupForms = 1, kSendOtherForms = 2;
  constexpr EFI_GUID kOtherClass = "6E1F4A27-93B8-4C05-A7D2-58C0E93B14F6"_guid;
  FormDriver explorer(2), browser(3);
  ifr::Builder otherForms;
  const auto emptyForm = [&] { otherForms.Form(1, 1, [] {}); };
  otherForms.FormSet(browser.guid, 1, 0, emptyForm, kOtherClass);
  browser.PublishPackage(otherForms.Package());
  engine::SetStringAllLanguages(browser.handle, 1, u"Browser");
  Publish([&](ifr::Builder& f) {
    f.Action({kSendSetupForms, {}, driver.AddString(u"Send setup forms"), 0, EFI_IFR_FLAG_CALLBACK});
    f.Action({kSendOtherForms, {}, driver.AddString(u"Send other forms"), 0, EFI_IFR_FLAG_CALLBACK});
  });
  driver.onCallback = [&](const FormDriver::Call& call, auto&, auto&) {
    if (call.action != EFI_BROWSER_ACTION_CHANGING) return EFI_SUCCESS;
    if (call.question == kSendSetupForms) {
      // Published just before it is sent, as a file browser does.
      explorer.PublishForm([](ifr::Builder& f) { f.Checkbox(FormDriver::At(1, 0)); });
      engine::SetStringAllLanguages(explorer.handle, 1, u"Explorer");
    }
    auto* forms = Locate<EFI_FORM_BROWSER2_PROTOCOL>();
    EFI_HII_HANDLE sent = call.question == kSendSetupForms ? explorer.handle : browser.handle;
    EXPECT_EQ(forms->SendForm(forms, &sent, 1, nullptr, 0, nullptr, nullptr), EFI_SUCCESS);
    return EFI_SUCCESS;
  };

  EXPECT_TRUE(OpenItsPage().Open(u"Send setup forms").Shows(u"Controller\\Explorer"));
  EXPECT_EQ(setup.Press(kEscape).Focused(), u"Send setup forms");
  EXPECT_TRUE(setup.Press(kEscape).Shows(u"Explorer")) << "on the Advanced tab, as the driver keeps it";
  EXPECT_TRUE(setup.Open(u"Explorer").Shows(u"Advanced\\Explorer"));

  EXPECT_TRUE(setup.Press(kEscape).Open(u"Controller").Open(u"Send other forms").Shows(u"Controller\\Browser"));
  EXPECT_FALSE(setup.Press(kEscape).Press(kEscape).Shows(u"Browser")) << "forms not meant for setup";
  EXPECT_TRUE(setup.Shows(u"Explorer"));
}

TEST_F(OtherDriver, ABoxThatADriverAsksForIsOneOfSetupsAndAnsweredByThePointer) {
  const EFI_STRING_ID question = driver.AddString(u"Reset the keys?");
  Publish([&](ifr::Builder& f) { f.Action({2, {}, driver.AddString(u"Reset"), 0, EFI_IFR_FLAG_CALLBACK}); });
  std::vector<EFI_HII_POPUP_SELECTION> answers;
  driver.onCallback = [&](const FormDriver::Call& call, auto&, auto&) {
    if (call.action != EFI_BROWSER_ACTION_CHANGING) return EFI_SUCCESS;
    auto* popup = Locate<EFI_HII_POPUP_PROTOCOL>();
    EFI_HII_POPUP_SELECTION answer{};
    EXPECT_EQ(
        popup->CreatePopup(popup, EfiHiiPopupStyleWarning, EfiHiiPopupTypeYesNo, driver.handle, question, &answer),
        EFI_SUCCESS);
    answers.push_back(answer);
    return EFI_SUCCESS;
  };
  EXPECT_TRUE(OpenItsPage().Open(u"Reset").Screenshot("driver_popup").Shows(u"Reset the keys?"));
  EXPECT_TRUE(setup.Shows(u"WARNING"));
  setup.Click(u"No");
  setup.Open(u"Reset").Click(u"Yes");
  EXPECT_EQ(answers, (std::vector{EfiHiiPopupSelectionNo, EfiHiiPopupSelectionYes}));
}

TEST_F(OtherDriver, ASaveUnderSendFormLeavesTheDefaultFavouritesAlone) {
  PublishSwitch(u"Cache");
  EXPECT_EQ(kTimeout.WriteAs<uint16_t>(UINT16_MAX), EFI_SUCCESS);
  const Event application = Event::After(Seconds(2), [&] { SendForm(); });
  ASSERT_TRUE(setup.RunUntil([&] { return setup.Shows(u"Cache"); }));
  setup.Wait(100).Open(u"Cache").Press(kF10).Press(kEnter);
  EXPECT_EQ(Stored(1), 1u);
  EXPECT_FALSE((Variable{u"CheckFavDelAll", frontend::kFrontEndVariableGuid}).Exists());
}

}  // namespace
}  // namespace host
