// A driver's forms as the UEFI standard defines them, met through the graphical setup.
#include "board/forms/main_formset.h"
#include "engine/core/strings.h"
#include "engine/forms/publishers.h"
#include "frontend/pages/advanced/advanced_mode.h"
#include "generated/board_ids.h"
#include "platform/config_text.h"
#include "platform/protocol.h"
#include "platform/text.h"
#include "tests/support/engine/form_driver.h"
#include "tests/support/frontend/setup_rig.h"
#include "ui/scale.h"

namespace host {
namespace {

using ifr::Builder;
using ifr::Op;

// Details and Adapter timing share id 2 in different formsets, so a link that ignored its formset
// would open the wrong page.
constexpr EFI_FORM_ID kRootForm = 1, kDetailsForm = 2, kAdapterTimingForm = 2, kStatusForm = 3, kNotesForm = 4;
/// Forms that mean something special in the board's own formset, and nothing in a driver's.
constexpr EFI_FORM_ID kSpecialForm = HiiId(BoardForm::Counters), kGroupForm = HiiId(BoardForm::TabGroup);
constexpr EFI_QUESTION_ID kApply = 1, kThird = 12, kCache = 20, kBuffers = 21;
constexpr EFI_VARSTORE_ID kNamedValues = 2;
/// Where the packed structure lies in the storage, and a setting in the byte whose number is that of its first bit.
constexpr size_t kPackedByte = 1, kNeighbourByte = 9;
// None of the drivers here publishes this formset.
constexpr EFI_GUID kAbsentFormSet{0xAB5E};

/// A REF with a question id, a form id, a formset and, when given, a device path.
template <PlainData... More>
std::vector<uint8_t> FarRef(const ifr::Question& question, EFI_FORM_ID form, const EFI_GUID& formSet, More... more) {
  // The question id of zero below means that the link aims at the form as a whole. Extra operands
  // make the opcode longer, and its length is how a reader knows which kind of REF it has.
  const EFI_IFR_QUESTION_HEADER header{{question.prompt, question.help}, question.id};
  return Op(EFI_IFR_REF_OP, header, form, EFI_QUESTION_ID{0}, formSet, more...);
}

// Three drivers publish forms into one setup. A test presets a driver's storage and callback,
// works the pages through the rig, and then reads back what the driver was called with, what was
// stored and what was routed to it. The adapter must be published before the controller, whose
// link names the adapter's device path.
class DriverForms : public testing::Test {
 protected:
  // The protocol is static because installing it publishes a pointer to it. It must be in place
  // before the controller asks for the adapter's path as text.
  DriverForms() {
    // Device paths as their bytes in hexadecimal, which is enough to tell two drivers apart.
    static EFI_DEVICE_PATH_TO_TEXT_PROTOCOL pathsAsDigits{
        nullptr, [](const EFI_DEVICE_PATH_PROTOCOL* path, bool, bool)
                     EFIAPI { return PoolCopyOf(BytesToHexLower(DevicePath::From(path).View())); }};
    EXPECT_EQ(InstallProtocol(pathsAsDigits), EFI_SUCCESS);
  }

  // The prompt goes into the owner's strings, so the owner must be the driver that publishes the
  // question: a string id has no meaning under another driver's handle.
  ifr::Question Named(FormDriver& owner, const std::u16string& prompt, EFI_QUESTION_ID id, uint16_t offset = 0,
                      uint8_t width = 1, uint8_t flags = 0) {
    ifr::Question question = FormDriver::At(id, offset, width, flags);
    question.prompt = owner.AddString(prompt);
    return question;
  }
  ifr::Question Link(FormDriver& owner, const std::u16string& prompt, EFI_QUESTION_ID id = 0) {
    return {id, {}, owner.AddString(prompt)};
  }

  void PublishAdapter() {
    adapter.Publish([&](Builder& f) {
      // The switch is on the first form and the delay on the second, so a test can tell whether a
      // link reached the form it names or just the formset's first page.
      f.Form(1, 1, [&] { f.Checkbox(Named(adapter, u"Adapter switch", 1)); });
      f.Form(kAdapterTimingForm, adapter.AddString(u"Adapter timing"),
             [&] { f.Checkbox(Named(adapter, u"Adapter delay", 2, 1)); });
    });
    // String 1 is also the title of the first form. It gives the driver a name that the tests can
    // open it by.
    engine::SetStringAllLanguages(adapter.handle, 1, u"Adapter");
  }

  void PublishController() {
    // Needs the adapter's handle, and its text must match what the frontend works out for the same
    // handle when it follows the link.
    const EFI_STRING_ID adapterPath = driver.AddString(engine::DevicePathTextOf(adapter.handle));
    const EFI_STRING_ID config = driver.AddString(u"");
    const ifr::Option duplex[] = {{driver.AddString(u"Half"), 1}, {driver.AddString(u"Full"), 2}};
    driver.Publish([&](Builder& f) {
      // Declares the storage whose values are found by name instead of by offset. The Label
      // question below is kept there.
      f.Write(Op(EFI_IFR_VARSTORE_NAME_VALUE_OP, kNamedValues, driver.guid));
      f.Form(kRootForm, 1, [&] {
        // The callback flag is what makes picking this action reach the driver.
        f.Write(Op(EFI_IFR_ACTION_OP,
                   EFI_IFR_QUESTION_HEADER{{driver.AddString(u"Apply"), 0}, kApply, 0, 0, EFI_IFR_FLAG_CALLBACK},
                   config));
        // Names a question along with the form, so following the link should focus Third and not
        // the form's first row.
        f.Write(
            Op(EFI_IFR_REF_OP, EFI_IFR_QUESTION_HEADER{{driver.AddString(u"Details"), 0}, 2}, kDetailsForm, kThird));
        // The form id is that of Details, which exists in this driver. Were the missing formset
        // ignored, the link would open Details.
        f.Write(FarRef(Link(driver, u"Elsewhere", 3), kDetailsForm, kAbsentFormSet));
        f.Write(FarRef(Link(driver, u"Adapter timing", 4), kAdapterTimingForm, adapter.guid, adapterPath));
        f.Ref(Link(driver, u"Special", 5), kSpecialForm);
        f.Ref(Link(driver, u"Group", 7), kGroupForm);
        // Asks whether 2 to the power of 63 is greater than zero. Unsigned it is, and the question
        // is greyed. Read as signed the number would be negative, and the question would stay
        // open.
        f.GrayOutIf(
            ifr::Join({Op(EFI_IFR_UINT64_OP, uint64_t{1} << 63), Op(EFI_IFR_ZERO_OP), Op(EFI_IFR_GREATER_THAN_OP)}),
            [&] { f.Checkbox(Named(driver, u"Large", 6, 6)); });
        // The form's own defaults are 5 and 3. The test's callback offers 9 for Cache and nothing
        // for Buffers, so the result shows which source was used.
        f.Numeric(Named(driver, u"Cache", kCache, 16, 1, EFI_IFR_FLAG_CALLBACK), {0, 99}, [&] { f.Default(5, 1); });
        f.Numeric(Named(driver, u"Buffers", kBuffers, 17, 1, EFI_IFR_FLAG_CALLBACK), {0, 99}, [&] { f.Default(3, 1); });
        f.BitFields([&] {
          // Offsets in this scope count bits. Offset 9 is the second bit of byte 1, but read as a
          // byte offset it would hit the Neighbour setting. Link speed takes bits 10 to 12 and
          // Duplex bits 13 and 14.
          f.Checkbox(Named(driver, u"Wake on LAN", 40, kNeighbourByte));
          f.BitNumeric(Named(driver, u"Link speed", 41, 10), 3, {0, 7, 1});
          f.BitOneOf(Named(driver, u"Duplex", 42, 13), 2, duplex);
        });
        // Outside the bit scope the same number 9 is a byte offset.
        f.Numeric(Named(driver, u"Neighbour", 43, kNeighbourByte), {0, 255});
        // The second member of the location is the string id of the name that the value is stored
        // under.
        f.String({44, {kNamedValues, driver.AddString(u"Label")}, driver.AddString(u"Label")}, 0, 4);
        f.Text(driver.AddString(u"Link state"), driver.AddString(u"Up"), driver.AddString(u"Whether a cable is in"));
        f.Ref(Link(driver, u"Status", 8), kStatusForm);
        f.Ref(Link(driver, u"Notes", 9), kNotesForm);
      });
      // As a card's page begins: what it is, and then what can be set.
      f.Form(kStatusForm, driver.AddString(u"Status"), [&] {
        f.Text(driver.AddString(u"Driver"), driver.AddString(u"1.0"), driver.AddString(u"Which driver runs the card"));
        f.Text(driver.AddString(u"Address"), driver.AddString(u"52:54"), driver.AddString(u"The card's own address"));
        f.Checkbox(Named(driver, u"Boot from it", 45, 18));
      });
      f.Form(kNotesForm, driver.AddString(u"Notes"),
             [&] { f.Text(driver.AddString(u"Note"), 0, driver.AddString(u"Nothing here can be set")); });
      f.Form(kDetailsForm, driver.AddString(u"Details"), [&] {
        f.Checkbox(Named(driver, u"First", 10, 10));
        // Third has two rows before it, so focus on it cannot come from simply opening the page.
        f.Checkbox(Named(driver, u"Second", 11, 11));
        f.Checkbox(Named(driver, u"Third", kThird, 12));
        // Leads back to this driver's own root form through the formset, so the frontend has to
        // see that it is a page already on the way here.
        f.Write(FarRef(Link(driver, u"Back to the top", 13), kRootForm, driver.guid));
      });
      f.Form(kSpecialForm, driver.AddString(u"Special"), [&] { f.Checkbox(Named(driver, u"Inside", 14, 14)); });
      f.Form(kGroupForm, driver.AddString(u"Group"), [&] { f.Checkbox(Named(driver, u"Grouped", 15, 15)); });
    });
    engine::SetStringAllLanguages(driver.handle, 1, u"Controller");
  }

  /// Two forms packages, the first of which holds two formsets.
  void PublishStorage() {
    Builder first, second;
    const EFI_STRING_ID titles[] = {storage.AddString(u"Storage one"), storage.AddString(u"Storage two"),
                                    storage.AddString(u"Storage three")};
    // The number picks the GUID, the title and the text, so n = 2 gives Storage three with Part 3.
    const auto formSet = [&](Builder& f, uint8_t n) {
      f.FormSet(EFI_GUID{0x5707, n}, titles[n], 0, [&] {
        f.Form(1, titles[n], [&] { f.Subtitle(storage.AddString(u"Part " + std::u16string(1, u'1' + n))); });
      });
    };
    // A reader that stopped at the first formset of a package would miss Storage two, and one that
    // stopped at the first package would miss Storage three.
    formSet(first, 0);
    formSet(first, 1);
    formSet(second, 2);
    storage.PublishPackage(ifr::Join({first.Package(), second.Package()}));
  }

  uint64_t Stored(size_t offset) const { return driver.stored.at(offset); }
  /// The last value routed to the named value.
  std::u16string RoutedLabel() const {
    // Searches from the newest routed text back and passes over those that do not mention the
    // label. In "X&Label=00610062&Y=1" the mark is at 1 and the value at 8, and the next ampersand
    // at 16 gives 16 - 1 - 7 = 8 characters. With no further ampersand the count is huge and the
    // rest of the text is taken.
    constexpr std::u16string_view kMark = u"&Label=";
    for (auto text = driver.routed.rbegin(); text != driver.routed.rend(); ++text) {
      const size_t at = text->find(kMark);
      if (at != text->npos) return text->substr(at + kMark.size(), text->find(u'&', at + 1) - at - kMark.size());
    }
    return {};
  }

  // Members are built in this order and destroyed in reverse, so the rig exists before the drivers
  // and outlives them.
  SetupRig setup;
  FormDriver driver, adapter{2}, storage{3};
};

TEST_F(DriverForms, BehaveAsTheStandardSays) {
  // Bits 8 and 15 are set; Wake on LAN is off, Link speed 3 and Duplex Half.
  driver.stored[kPackedByte] = 0b1'01'011'0'1;
  // A pattern that shows when a write meant for the packed byte lands in this one.
  driver.stored[kNeighbourByte] = 0x55;
  // The storage holds the characters as hexadecimal digits. Here they are lower case, while the
  // value routed back at the end is expected in upper case.
  driver.namedValue = StringToHexLower(u"xy");
  PublishAdapter();
  PublishController();
  PublishStorage();
  // For a default it answers 9 for Cache and refuses the others, which sends the frontend to the
  // form's own value. Other actions just succeed, so changes go through.
  driver.onCallback = [](const FormDriver::Call& call, EFI_IFR_TYPE_VALUE& value, auto&) {
    if (call.action != EFI_BROWSER_ACTION_DEFAULT_STANDARD) return EFI_SUCCESS;
    if (call.question != kCache) return EFI_UNSUPPORTED;
    value.u8 = 9;
    return EFI_SUCCESS;
  };
  setup.Enter().OpenTab(u"Advanced");
  // Keeps the order of arrival, so a comparison checks the sequence of calls as well as their
  // number.
  const auto callsOf = [&](EFI_QUESTION_ID question) {
    std::vector<std::pair<EFI_BROWSER_ACTION, uint8_t>> calls;
    for (const FormDriver::Call& call : driver.calls) {
      if (call.question == question) calls.emplace_back(call.action, call.type);
    }
    return calls;
  };

  // The cases share one session and run in this order. Each must leave the page where the next one
  // expects it: the second opens Controller, and most of the later ones start from there.
  const struct {
    const char* what;
    std::function<void()> check;
  } cases[] = {
      {"every formset of every forms package has its page",
       [&] {
         EXPECT_TRUE(setup.Open(u"Storage three").Shows(u"Part 3"));
         EXPECT_TRUE(setup.Press(kEscape).Open(u"Storage two").Shows(u"Part 2"));
         setup.Press(kEscape);
       }},
      {"an expression compares numbers as unsigned",
       [&] { EXPECT_TRUE(setup.Open(u"Controller").IsGreyed(u"Large")); }},
      {"an action passes its configuration string as an action value",
       [&] {
         // Drops the calls made while the pages were opened, so that just those of this pick are
         // compared.
         driver.calls.clear();
         setup.Open(u"Apply");
         using Calls = std::vector<std::pair<EFI_BROWSER_ACTION, uint8_t>>;
         EXPECT_EQ(callsOf(kApply), (Calls{{EFI_BROWSER_ACTION_CHANGING, EFI_IFR_TYPE_ACTION},
                                           {EFI_BROWSER_ACTION_CHANGED, EFI_IFR_TYPE_ACTION}}));
       }},
      {"a link with a question puts the focus on it",
       [&] {
         // Stays on Details, from where the next case starts.
         EXPECT_EQ(setup.Open(u"Details").Focused(), u"Third");
         EXPECT_TRUE(setup.Shows(u"Controller\\Details"));
       }},
      {"a link back to the root form leaves it at the top of its tree",
       [&] {
         EXPECT_TRUE(setup.Open(u"Back to the top").Shows(u"Apply"));
         EXPECT_FALSE(setup.Shows(u"Details\\Controller"));
         // One Escape leads out to the list of drivers. Had the root form been stacked on top of
         // Details, it would lead back to Details. The page is then opened again for the cases
         // below.
         EXPECT_EQ(setup.Press(kEscape).Focused(), u"Controller");
         setup.Open(u"Controller");
       }},
      {"a link to an absent formset goes nowhere",
       [&] {
         // Focus stays on the link and the page stays the same.
         EXPECT_EQ(setup.Open(u"Elsewhere").Focused(), u"Elsewhere");
         EXPECT_TRUE(setup.Shows(u"Apply"));
       }},
      {"a link by device path opens the form that it names",
       [&] {
         EXPECT_TRUE(setup.Open(u"Adapter timing").Shows(u"Adapter delay"));
         // The switch is on the adapter's first form, so its absence shows that the link did not
         // stop there.
         EXPECT_FALSE(setup.Shows(u"Adapter switch"));
         setup.Press(kEscape);
       }},
      {"a driver's form may have an id that the board's forms use",
       [&] {
         EXPECT_TRUE(setup.Open(u"Special").Shows(u"Inside"));
         EXPECT_TRUE(setup.Press(kEscape).Open(u"Group").Shows(u"Grouped"));
         // The page hangs below Controller in the path and is not treated as one of the board's
         // tab groups.
         EXPECT_TRUE(setup.Shows(u"Controller\\Group"));
         setup.Press(kEscape);
       }},
      {"optimized defaults ask the driver first, and take the form's own when it has none",
       [&] {
         driver.calls.clear();
         // F5 asks first, and Enter accepts.
         setup.Press(kF5).Press(kEnter);
         EXPECT_EQ(setup.ValueOf(u"Cache"), u"9");
         EXPECT_EQ(setup.ValueOf(u"Buffers"), u"3");
         using Calls = std::vector<std::pair<EFI_BROWSER_ACTION, uint8_t>>;
         // Exactly one call each: taking over a default is not followed by a report of a change.
         EXPECT_EQ(callsOf(kCache), (Calls{{EFI_BROWSER_ACTION_DEFAULT_STANDARD, EFI_IFR_TYPE_NUM_SIZE_8}}));
         EXPECT_EQ(callsOf(kBuffers), (Calls{{EFI_BROWSER_ACTION_DEFAULT_STANDARD, EFI_IFR_TYPE_NUM_SIZE_8}}));
       }},
      {"questions of a packed structure read and write only their own bits",
       [&] {
         // The byte is 1 01 011 0 1 from the top bit down: bit 15 set, Duplex 1 for Half, Link
         // speed 3, Wake on LAN off, bit 8 set.
         EXPECT_EQ(std::tuple(setup.ValueOf(u"Wake on LAN"), setup.ValueOf(u"Link speed"), setup.ValueOf(u"Duplex")),
                   std::tuple(u"0", u"3", u"Half"));
         // Opening the checkbox turns it on, the plus raises the speed from 3 to 4, and Duplex
         // goes to 2. Neighbour must still read 85, which is 0x55.
         setup.Open(u"Wake on LAN").FocusRow(u"Link speed").Type(u"+").Choose(u"Duplex", u"Full");
         EXPECT_EQ(std::tuple(setup.ValueOf(u"Wake on LAN"), setup.ValueOf(u"Link speed"), setup.ValueOf(u"Neighbour")),
                   std::tuple(u"1", u"4", u"85"));
       }},
      {"a string in name/value storage travels as its characters",
       [&] {
         EXPECT_EQ(setup.ValueOf(u"Label"), u"xy");
         setup.FocusRow(u"Label").Type(u"ab").Press(kEnter);
       }},
      {"a text with help takes the focus, by the keys and by the pointer, to show its help",
       [&] {
         // The first half goes by the keys. Clicking another row must take the help away before
         // the pointer is tried on the text itself.
         EXPECT_TRUE(setup.FocusRow(u"Link state").Shows(u"Whether a cable is in"));
         EXPECT_FALSE(setup.Click(u"Neighbour").Shows(u"Whether a cable is in"));
         EXPECT_EQ(setup.Click(u"Link state").Focused(), u"Link state");
         EXPECT_TRUE(setup.Shows(u"Whether a cable is in"));
         EXPECT_EQ(setup.Click(u"Up").Focused(), u"Link state");  // Its value is part of the row.
       }},
      {"a page that begins with texts opens on its first setting, and the keys reach the texts above it",
       [&] {
         // Two texts stand above the checkbox, so Up passes through Address to Driver, and two
         // Downs lead back.
         EXPECT_EQ(setup.Open(u"Status").Focused(), u"Boot from it");
         EXPECT_EQ(setup.Press(kUp).Focused(), u"Address");
         EXPECT_TRUE(setup.Shows(u"The card's own address"));
         EXPECT_EQ(setup.Press(kUp).Focused(), u"Driver");
         setup.Screenshot("driver_forms_text_focused");
         EXPECT_EQ(setup.Press(kDown, 2).Focused(), u"Boot from it");
         setup.Press(kEscape);
       }},
      {"a page of texts alone opens on the first, with its help",
       [&] {
         // With no setting to go to, the first text gets the focus.
         EXPECT_EQ(setup.Open(u"Notes").Focused(), u"Note");
         EXPECT_TRUE(setup.Shows(u"Nothing here can be set"));
         setup.Press(kEscape);
       }},
  };
  for (const auto& c : cases) {
    // Names the case in the failure messages of its checks.
    SCOPED_TRACE(c.what);
    c.check();
  }
  setup.Screenshot("driver_forms");
  // Read before the save, so that the routed value can be compared with what the page showed.
  const std::u16string label = setup.ValueOf(u"Label").value_or(u"");
  setup.Press(kF10).Press(kEnter);
  // Nothing typed on the page counts as stored until F10 is confirmed. Cache lies at byte 16 and
  // Buffers at byte 17.
  EXPECT_EQ(std::pair(Stored(16), Stored(17)), std::pair(uint64_t{9}, uint64_t{3}));
  // The whole byte is now 1 10 100 1 1. Bits 8 and 15, which belong to no question, are still set.
  EXPECT_EQ(std::pair(Stored(kPackedByte), Stored(kNeighbourByte)),
            std::pair(uint64_t{0b1'10'100'1'1}, uint64_t{0x55}));
  EXPECT_EQ(RoutedLabel(), StringToHexUpper(label)) << Narrow(label);
}

TEST(NetworkForms, AreNamedByTheCardAndTheVlanThatTheyAreFor) {
  constexpr uint8_t kVlanNode = 0x14;
  constexpr uint16_t kVlan = 7;
  // The last byte of the address also goes into the PCI node, so the two cards differ in both
  // nodes.
  const auto card = [](uint8_t last) {
    MAC_ADDR_DEVICE_PATH mac{.MacAddress = {0x52, 0x54, 0x00, 0x12, 0x34, last}, .IfType = 1};
    return PciPath(last, 0).AppendNode(mac);
  };
  SetupRig setup;
  // The second path has one more node after the address, with the VLAN number as its two bytes of
  // data.
  FormDriver first(4, card(0x56)), second(5, card(0x57).Append(MESSAGING_DEVICE_PATH, kVlanNode, BytesOf(kVlan)));
  for (FormDriver* driver : {&first, &second}) {
    driver->PublishForm([&](Builder& f) { f.Checkbox(FormDriver::At(1, 0)); });
    // Both drivers get the same title, so the text added to it has to come from the device path.
    engine::SetStringAllLanguages(driver->handle, 1, u"IPv4 Network Configuration");
  }
  setup.Enter().OpenTab(u"Advanced");
  EXPECT_TRUE(setup.Shows(u"IPv4 Network Configuration (MAC:52:54:00:12:34:56)"));
  EXPECT_TRUE(setup.Shows(u"IPv4 Network Configuration (MAC:52:54:00:12:34:57 VLAN 7)"));
}

/// Whether the column left of a row's prompt holds a mark in the colour of the focus, as a link has.
bool IsMarkedAsPickable(const ui::CView& prompt) {
  constexpr int kMarkWidth = 24;
  const ui::kit::PixelRect text = prompt.GetBounds();
  // Reads the strip of the screen just left of the prompt, as high as the prompt itself.
  const std::vector<uint32_t> column =
      gDisplay.Area(text.left - ui::ScaleX(kMarkWidth), text.top, text.left, text.bottom);
  return std::any_of(column.begin(), column.end(), [](uint32_t pixel) {
    // The shifts pick red, green and blue. A pixel of 0x00E0FF passes, having no red and much
    // green and blue, while white fails on its red.
    const auto channel = [&](int shift) { return pixel >> shift & 0xFF; };
    return channel(16) < 0x80 && channel(8) > 0xC0 && channel(0) > 0xC0;
  });
}

TEST(FileExplorer, AFileIsPickedAsAFolderIsAndTheGapBeforeTheFilesTakesNoFocus) {
  // As a platform's file explorer builds its page: links to name a new file or folder, a text that is blank and has
  // blank help, and an action for each file; here one of them greyed.
  constexpr EFI_QUESTION_ID kNewFile = 0x5000, kNewFolder = 0x6000, kFirstFile = 0x8190;
  constexpr EFI_FORM_ID kNewFileForm = 2, kNewFolderForm = 3;
  SetupRig setup;
  FormDriver explorer;
  // One string serves as the text, as its help and as the help of the files, so these rows have
  // nothing to show for themselves.
  const EFI_STRING_ID blank = explorer.AddString(u" ");
  const auto question = [&](EFI_QUESTION_ID id, const std::u16string& prompt, EFI_STRING_ID help) {
    return ifr::Question{id, {}, explorer.AddString(prompt), help, EFI_IFR_FLAG_CALLBACK};
  };
  // A file is an action and not a link. It names no form to open, and the driver learns of the
  // pick through the callback.
  const auto file = [&](Builder& f, EFI_QUESTION_ID id, const std::u16string& name) {
    const EFI_IFR_QUESTION_HEADER header{{explorer.AddString(name), blank}, id, 0, 0, EFI_IFR_FLAG_CALLBACK};
    f.Write(Op(EFI_IFR_ACTION_OP, header, EFI_STRING_ID{0}));
  };
  explorer.Publish([&](Builder& f) {
    f.Form(1, 1, [&] {
      f.Ref(question(kNewFile, u"***NEW FILE***", explorer.AddString(u"Names a new file")), kNewFileForm);
      f.Ref(question(kNewFolder, u"***NEW FOLDER***", explorer.AddString(u"Names a new folder")), kNewFolderForm);
      // The gap between the links and the files. Unlike a text with real help, it must be passed
      // over by the focus.
      f.Text(blank, 0, blank);
      file(f, kFirstFile, u"PK.cer");
      // Greyed at all times, to check that its mark cannot be clicked.
      f.GrayOutIf(ifr::Always(), [&] { file(f, kFirstFile + 1, u"KEK.cer"); });
    });
    f.Form(kNewFileForm, explorer.AddString(u"New file"), [&] { f.Subtitle(explorer.AddString(u"File name")); });
    f.Form(kNewFolderForm, explorer.AddString(u"New folder"), [&] { f.Subtitle(explorer.AddString(u"Folder name")); });
  });
  engine::SetStringAllLanguages(explorer.handle, 1, u"File Explorer");
  // Leaves the focus on the first link, so the marks checked below belong to rows at rest.
  setup.Enter().OpenTab(u"Advanced").Open(u"File Explorer").FocusRow(u"***NEW FILE***");
  setup.Screenshot("file_explorer");

  const ui::CTextView *folder = FindShownText(u"***NEW FOLDER***"), *first = FindShownText(u"PK.cer"),
                      *greyed = FindShownText(u"KEK.cer");
  ASSERT_TRUE(folder && first && greyed);
  EXPECT_EQ(first->GetView().GetBounds().left, folder->GetView().GetBounds().left) << "the file starts elsewhere";
  EXPECT_TRUE(IsMarkedAsPickable(folder->GetView()));
  EXPECT_TRUE(IsMarkedAsPickable(first->GetView())) << "the file has no mark at rest";

  // One Down goes from the last link to the first file, past the blank row, and one Up goes back.
  EXPECT_EQ(setup.FocusRow(u"***NEW FOLDER***").Press(kDown).Focused(), u"PK.cer");
  EXPECT_EQ(setup.Press(kUp).Focused(), u"***NEW FOLDER***");
  // Halfway between the link's lower edge and the file's upper edge: with 200 and 240 the click
  // lands at 220.
  const int gap = (folder->GetView().GetBounds().bottom + first->GetView().GetBounds().top) / 2;
  EXPECT_EQ(setup.Click({ui::ScaleX(200), gap}).Focused(), u"***NEW FOLDER***") << "the gap took the focus";

  // Clears the record, clicks 12 units left of the prompt, the middle of the 24 units examined for
  // a mark, and returns the calls which that click caused.
  const auto clickMark = [&](const ui::CTextView& prompt) {
    explorer.calls.clear();
    setup.Click({prompt.GetView().GetBounds().left - ui::ScaleX(12), MiddleOf(prompt.GetView()).y});
    return explorer.calls;
  };
  EXPECT_TRUE(clickMark(*greyed).empty()) << "a greyed file was picked";
  const std::vector<FormDriver::Call> calls = clickMark(*first);
  ASSERT_FALSE(calls.empty()) << "the mark does not pick the file";
  // Earlier calls may come with the pick, so the last one is checked.
  EXPECT_EQ(calls.back().question, kFirstFile);
  EXPECT_EQ(calls.back().action, EFI_BROWSER_ACTION_CHANGED);
}

TEST(BoardForms, KeepTheirTabsAndRootLinksWhenTheirFormsAreUpdated) {
  SetupRig setup;
  setup.Enter().OpenTab(u"Advanced");
  // Gives 0 when there is no such page, so a link without a target shows up in the comparison.
  const auto formOf = [](engine::PageIndex index) {
    const engine::PAGE_RECORD* page = engine::GetPageRecord(index);
    return page ? page->formId : EFI_FORM_ID{0};
  };
  // Controls that are not links count as 0 and are not skipped, so a changed position is noticed
  // too.
  const auto links = [&] {
    std::vector<EFI_FORM_ID> forms;
    for (const engine::CONTROL_RECORD* link : engine::GetPageRecord(engine::kRootPage)->controls)
      forms.push_back(link->Is(engine::ControlType::Ref) ? formOf(link->targetPage) : 0);
    return forms;
  };
  const auto tabs = [&] {
    std::vector<EFI_FORM_ID> forms;
    for (const engine::PAGE_RECORD* page : frontend::TopLevelPages()) forms.push_back(page->formId);
    return forms;
  };
  // Form ids are compared because page indexes and records may be different ones after the update.
  const auto linksBefore = links(), tabsBefore = tabs();

  // As a driver's update of one of the forms does it: the package list gets a new forms package.
  std::vector<uint8_t> package = board::BuildMainFormSet().package;
  // Goes in right after the formset opcode, which starts behind the package header of 4 bytes. The
  // four zero bytes fill the name and the id, so the package grows by 6 bytes while its forms and
  // questions stay the same.
  const auto extra = Op(EFI_IFR_DEFAULTSTORE_OP, uint32_t{0});
  package.insert(package.begin() + 4 + engine::Opcode(Bytes(package).subspan(4)).Length(), extra.begin(), extra.end());
  // The header holds the length of the package, so it has to be written again after the insertion.
  WriteAt(package, 0, EFI_HII_PACKAGE_HEADER{static_cast<uint32_t>(package.size()), EFI_HII_PACKAGE_FORMS});
  FormDriver board;
  // Takes over the handle of the board's own package list, so that publishing updates that list
  // and does not add another driver.
  board.handle = frontend::FindPageRecordById(BoardForm::Main)->handle;
  setup.Call([&] { board.PublishPackage(package); });

  EXPECT_EQ(links(), linksBefore);
  EXPECT_EQ(tabs(), tabsBefore);
  // The lists could match while the pages behind them no longer open, so both tabs and a page
  // below one are visited.
  EXPECT_TRUE(setup.OpenTab(u"Main").Shows(u"BIOS Information"));
  EXPECT_TRUE(setup.OpenTab(u"Advanced").Open(u"CPU Configuration").Shows(u"Advanced\\CPU Configuration"));
}

}  // namespace
}  // namespace host
