#include "engine/forms/parser.h"

#include "board/forms/main_formset.h"
#include "engine/core/page_history.h"
#include "engine/core/setup_data.h"
#include "engine/forms/control_editing.h"
#include "engine/forms/dynamic_forms.h"
#include "engine/forms/publishers.h"
#include "engine/forms/special_controls.h"
#include "generated/board_ids.h"
#include "platform/hii.h"
#include "tests/forms/forms_fixture.h"

namespace engine {
namespace {

using Parser = FormsTest;
using Data = std::vector<uint8_t>;

/// All that the user could tell apart in the board's pages, with pages named by their form.
auto DescribeBoardPages() {
  const auto formOf = [](PageIndex index) { return GetPageRecord(index) ? GetPageRecord(index)->formId : 0; };
  std::vector<std::string> lines;
  for (const PAGE_RECORD& page : Model().pages) {
    if (!page.handle || FormSetOf(page).guid != kMainFormSetGuid) continue;
    lines.push_back(testing::PrintToString(std::tuple(page.formId, formOf(page.parent), page.title)));
    for (const CONTROL_RECORD* c : page.controls) {
      lines.push_back(testing::PrintToString(std::tuple(c->type, c->prompt, c->help, c->variable, formOf(c->page),
                                                        formOf(c->targetPage), c->standardDefault, c->question.Code(),
                                                        EvaluateControlConditions(*c), GetSpecialControlValue(*c))));
    }
  }
  return lines;
}

TEST_F(Parser, AStaleBoardFormSetIsParsedIntoTheSamePages) {
  host::OpenForms();
  const auto compiled = DescribeBoardPages();
  ASSERT_GT(compiled.size(), 150u);
  const PAGE_RECORD* main = FindPageByFormSetAndFormId(kMainFormSetGuid, HiiId(BoardForm::Main));
  ASSERT_FALSE(main->controls.front()->flags.parsed);

  // One more opcode at the start moves every offset.
  Data package = board::BuildMainFormSet().package;
  const Data extra = Op(EFI_IFR_DEFAULTSTORE_OP, uint32_t{0});
  package.insert(package.begin() + 4 + Opcode(Bytes(package).subspan(4)).Length(), extra.begin(), extra.end());
  WriteAt(package, 0, EFI_HII_PACKAGE_HEADER{static_cast<uint32_t>(package.size()), EFI_HII_PACKAGE_FORMS});
  driver.handle = main->handle;
  driver.PublishPackage(package);
  host::OpenForms();

  EXPECT_TRUE(FindPageByFormSetAndFormId(kMainFormSetGuid, HiiId(BoardForm::Main))->controls.front()->flags.parsed);
  EXPECT_EQ(DescribeBoardPages(), compiled);
  EXPECT_EQ(DynamicPageCount(), 0u);
  EXPECT_TRUE(GetVariableRecord(Var::DriveSecurity)->flags.neverWritten);
}

TEST_F(Parser, CompiledPagesAfterAStaleFormSetKeepTheirLinks) {
  // Setup data of two formsets, of which the first has grown by a form since.
  FormDriver second(2);
  const auto twoForms = [](Builder& f) {
    f.Form(1, 1, [&] { f.Ref({1}, 2); });
    f.Form(2, 1);
  };
  second.Publish(twoForms);
  driver.Publish([&](Builder& f) {
    twoForms(f);
    f.Form(3, 1);
  });
  CompiledModel data = SetupData();
  data.formSets = {{}, {{driver.guid}, 1}, {{second.guid}, static_cast<uint32_t>(second.Package(twoForms).size())}};
  const auto page = [](uint16_t key, EFI_FORM_ID form, PageIndex parent, PageIndex target) {
    return CompiledPage{{.formSetKey = key, .formId = form, .parent = parent},
                        {{{.type = ControlType::Ref, .targetPage = target}}}};
  };
  data.pages = {page(0, 0, 0, 3), page(1, 1, 0, 2), page(1, 2, 1, 1), page(2, 1, 0, 4), page(2, 2, 3, 2)};
  ASSERT_EQ(ResolveSetupDataTables(EncodeSetupData(data)), EFI_SUCCESS);
  ASSERT_EQ(ParseHiiFormSets(), EFI_SUCCESS);

  EXPECT_EQ(second.Page(1)->index, 4);
  EXPECT_EQ(GetPageRecord(kRootPage)->controls[0]->targetPage, 4);
  EXPECT_EQ(second.Page(1)->controls[0]->targetPage, second.Page(2)->index);
  EXPECT_EQ(second.Page(2)->parent, 4);
  EXPECT_EQ(second.Page(2)->controls[0]->targetPage, driver.Page(2)->index);
}

TEST_F(Parser, MalformedSetupDataIsRefusedAndTheModelStands) {
  const Data data = EncodeSetupData(SetupData());
  const size_t pages = Model().pages.size();
  for (size_t size = 0; size < data.size(); size += 97)
    EXPECT_EQ(ResolveSetupDataTables(Bytes(data).first(size)), EFI_VOLUME_CORRUPTED) << size;
  EXPECT_EQ(Model().pages.size(), pages);
  EXPECT_EQ(FindVarStoreF017(), Var::ResetRequest);
}

TEST_F(Parser, LinksMakeATreeEvenWhenTheyRunInCircles) {
  FormDriver other(2);
  other.Publish([](Builder& f) {
    f.Form(1, 1);
    f.Form(4, 1, [&] { f.Checkbox(At(8, 0)); });
  });
  const EFI_STRING_ID path = driver.AddString(DevicePathTextOf(other.handle));
  const auto far = [](EFI_QUESTION_ID id, EFI_FORM_ID form, const EFI_GUID& formSet, auto... more) {
    return Op(EFI_IFR_REF_OP, EFI_IFR_QUESTION_HEADER{.QuestionId = id}, form, uint16_t{8}, formSet, more...);
  };
  driver.Publish([&](Builder& f) {
    f.Form(1, 1, [&] { f.Ref({1}, 2); });
    f.Form(2, 1, [&] { f.Ref({2}, 3); });
    f.Form(3, 1, [&] {
      f.Ref({3}, 2);
      f.Ref({4}, 1);
      f.Ref({5}, 0);
      f.Write(far(6, 4, other.guid));
      f.Write(far(7, 2, EFI_GUID{9}));
      f.Write(far(8, 4, other.guid, uint16_t{0}));
      f.Write(far(9, 0, EFI_GUID{}, path));
      f.Write(Op(EFI_IFR_REF_OP, EFI_IFR_QUESTION_HEADER{.QuestionId = 10}), [&] {
        f.Write(Op(EFI_IFR_DEFAULT_OP, uint16_t{0}, EFI_IFR_TYPE_REF, EFI_HII_REF{8, 4, other.guid, 0}));
      });
    });
    f.Form(4, 1);
  });
  host::OpenForms();
  const auto own = [&](EFI_FORM_ID form) { return driver.Page(form)->index; };
  const PageIndex abroad = other.Page(4)->index;
  std::vector<PageIndex> parents, targets;
  for (EFI_FORM_ID form = 1; form <= 4; ++form) parents.push_back(driver.Page(form)->parent);
  for (const CONTROL_RECORD* link : driver.Page(3)->controls) targets.push_back(link->targetPage);
  EXPECT_THAT(parents, ElementsAre(kRootPage, own(1), own(2), own(1)));
  EXPECT_THAT(targets, ElementsAre(own(2), own(1), own(3), abroad, kNoPage, abroad, other.Page(1)->index, abroad));
  EXPECT_EQ(other.Page(4)->parent, own(3));

  PageHistory history;
  for (const auto& [from, to] : {std::pair(4, 1), {1, 2}, {2, 3}, {3, 2}, {2, 4}})
    history.RecordPageNavigation(own(from), own(to));
  EXPECT_EQ(history.FindPreviousPage(own(4)), own(2));
  EXPECT_EQ(history.FindPreviousPage(own(3)), std::nullopt);
  EXPECT_EQ(history.FindPreviousPage(own(1)), std::nullopt);
}

TEST_F(Parser, DefaultsHaveTheWidthOfWhatTheyFill) {
  const ifr::Option options[] = {{1, 1}, {1, 2}};
  const EFI_STRING_ID hi = driver.AddString(u"hi");
  const auto computed = [](Builder& f, const ifr::Expression& value) {
    f.Write(Op(EFI_IFR_DEFAULT_OP, uint16_t{0}, EFI_IFR_TYPE_OTHER),
            [&] { f.Conditional(Op(EFI_IFR_VALUE_OP), value); });
  };
  Open([&](Builder& f) {
    f.OneOf(At(1, 0, 2), options);
    f.OneOf(At(2, 2, 2), options, [&] { f.OneOfOption({1, 3}, 1, EFI_IFR_OPTION_DEFAULT); });
    f.Numeric(At(3, 4, 2), {}, [&] {
      f.Default(7, 1);
      f.Default(0x108, 2, EFI_HII_DEFAULT_CLASS_MANUFACTURING);
    });
    f.Write(
        Op(EFI_IFR_CHECKBOX_OP, EFI_IFR_QUESTION_HEADER{{}, 4, FormDriver::kStore, 6}, EFI_IFR_CHECKBOX_DEFAULT_MFG));
    f.String(At(5, 8), 0, 3, [&] { f.Write(Op(EFI_IFR_DEFAULT_OP, uint16_t{0}, EFI_IFR_TYPE_STRING, hi)); });
    f.OrderedList(At(6, 16, 2), options,
                  [&] { f.Write(Op(EFI_IFR_DEFAULT_OP, uint16_t{0}, EFI_IFR_TYPE_BUFFER, uint32_t{0x10002})); });
    f.Numeric(At(7, 20), {}, [&] { computed(f, Byte(5)); });
    f.Numeric(At(8, 21), {}, [&] { computed(f, Join({ValueOf(7), Byte(1), Op(EFI_IFR_ADD_OP)})); });
  });
  const std::pair<Data, Data> standardAndManufacturing[] = {
      {{}, {}},  {{3}, {0}}, {{7, 0}, {8, 1}}, {{0}, {1}}, {{'h', 0, 'i', 0, 0, 0}, Data(6)}, {{2, 0, 1, 0}, Data(4)},
      {{5}, {0}}};
  EFI_QUESTION_ID id = 0;
  for (const auto& expected : standardAndManufacturing) {
    const CONTROL_RECORD& control = driver.Control(++id);
    EXPECT_EQ(std::pair(control.standardDefault, control.manufacturingDefault), expected) << id;
  }

  EXPECT_EQ(LoadFormDefaults(driver.Page()->index, EFI_HII_DEFAULT_CLASS_STANDARD), EFI_SUCCESS);
  EXPECT_EQ(ReadControlText(driver.Control(5)), u"hi");
  EXPECT_EQ(ReadControlNumber(driver.Control(8)), 6u);
}

TEST_F(Parser, BadFormSetsAreLeftOutAndTheOthersStand) {
  FormDriver otherClass(2), shortMap(3), zeroLength(4);
  Builder f;
  f.FormSet(
      otherClass.guid, 1, 0, [&] { f.Form(1, 1); }, EFI_GUID{1});
  otherClass.PublishPackage(f.Package());
  shortMap.Publish([](Builder& b) { b.Write(Op(EFI_IFR_FORM_MAP_OP, uint16_t{1}), [] {}); });
  zeroLength.PublishForm([](Builder& b) {
    b.Checkbox(At(1, 0));
    b.Write(Data{EFI_IFR_TEXT_OP, 0});
    b.Checkbox(At(2, 0));
  });
  Open([](Builder& b) { b.Checkbox(At(1, 0)); });

  EXPECT_FALSE(otherClass.Page() || shortMap.Page());
  EXPECT_EQ(zeroLength.Page()->controls.size(), 1u);
  EXPECT_TRUE(driver.Page()->flags.dynamic && driver.Page()->flags.noTab);
  EXPECT_EQ(kDynamicPageCount.ReadAs<uint64_t>(), 2u);
}

TEST_F(Parser, TailoringACopyLeavesTheTemplateAndOutlivesTheModel) {
  host::OpenForms();
  const auto& controls = Model().controls;
  const CONTROL_RECORD& original =
      *std::find_if(controls.begin(), controls.end(), [](const auto& c) { return c.variable == Var::BootOrder; });
  ASSERT_EQ(FindSpecialCondition(original)->record->kind, SpecialKind::BootEntry);

  CONTROL_RECORD copy = original;
  const IfrOption options[] = {{7, 0x1234}, {8, 5, true}};
  ASSERT_TRUE(SetSpecialControlValue(copy, 3) && SetControlVarOffset(copy, 6) && ExpandControlOpcodes(copy, options) &&
              SetControlPrompt(copy, 9));
  EXPECT_EQ(std::tuple(GetSpecialControlValue(copy), IfrGetVarOffset(copy), IfrGetPrompt(copy.question)),
            std::tuple(3, 6, 9));
  EXPECT_EQ(std::tuple(GetSpecialControlValue(original), IfrGetVarOffset(original)), std::tuple(kSpecialList, 0));

  FreeParsedForms();
  ASSERT_EQ(IfrGetOptions(copy).list.size(), 2u);
  EXPECT_EQ(IfrGetOptions(copy).list[0].value, 0x1234u);
}

}  // namespace
}  // namespace engine
