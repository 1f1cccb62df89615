#include "board/forms/form_writer.h"

#include "platform/algorithm.h"

namespace board {
namespace {

constexpr uint16_t kShortestPassword = 3;

const BoardVariable& VariableAt(VariableIndex index) { return *FindBy(kBoardVariables, &BoardVariable::index, index); }

std::vector<ifr::Option> HiiOptions(FormWriter::Options options) {
  std::vector<ifr::Option> hii;
  for (const auto [text, value] : options) hii.push_back({HiiId(text), value});
  return hii;
}

}  // namespace

MainFormSet FormWriter::Finish() {
  result_.package = Package();
  return std::move(result_);
}

ifr::Question FormWriter::QuestionAt(Label label, Place place, uint8_t flags) {
  result_.questions.push_back({place.QuestionId(), HiiId(label.prompt), place.variable, place.offset, place.width});
  return {place.QuestionId(),
          {VariableAt(place.variable).StoreId(), static_cast<uint16_t>(place.offset), place.width},
          HiiId(label.prompt),
          HiiId(label.help),
          flags};
}

ifr::Question FormWriter::QuestionFor(Label label, uint8_t flags) {
  result_.questions.push_back({QuestionIdOf(label.prompt), HiiId(label.prompt)});
  return {QuestionIdOf(label.prompt), {}, HiiId(label.prompt), HiiId(label.help), flags};
}

void FormWriter::FormSet(const EFI_GUID& guid, BoardString title, BoardString help, const Body& body) {
  ifr::Builder::FormSet(guid, HiiId(title), HiiId(help), body);
}

void FormWriter::Form(BoardFormId id, BoardString title, const Body& body) {
  ifr::Builder::Form(HiiId(id), HiiId(title), body);
}

void FormWriter::Subtitle(BoardString text) { ifr::Builder::Subtitle(HiiId(text)); }

void FormWriter::Text(BoardString prompt, BoardString value, BoardString help) {
  ifr::Builder::Text(HiiId(prompt), HiiId(value), HiiId(help));
}

void FormWriter::DateTime(EFI_IFR_OPCODE code, Label label, uint8_t storage) {
  ifr::Builder::DateTime(code, QuestionFor(label), storage);
}

void FormWriter::SettingsForm(BoardFormId id, BoardString title, const Body& body) {
  Form(id, title, [&] { ForAdministrator(body); });
}

void FormWriter::ForAdministrator(const Body& body) { GrayOutIf(Is({Var::SystemAccess}, true), body); }

void FormWriter::Link(Label label, BoardFormId form) { Ref(QuestionFor(label), HiiId(form)); }

void FormWriter::Button(Label label) { Action(QuestionFor(label, EFI_IFR_FLAG_CALLBACK)); }

void FormWriter::Preset(Place place, uint64_t value) {
  const BoardVariable* variable = &VariableAt(place.variable);
  FactoryValue* factory = FindBy(result_.factoryValues, &FactoryValue::variable, variable);
  if (!factory)
    factory = &result_.factoryValues.emplace_back(FactoryValue{variable, std::vector<uint8_t>(variable->size)});
  CopyBytes(MutableBytes(factory->value).subspan(place.offset, place.width), BytesOf(value));
}

void FormWriter::Defaults(Place place, uint64_t value) {
  Default(value, place.width, EFI_HII_DEFAULT_CLASS_STANDARD);
  Default(value, place.width, EFI_HII_DEFAULT_CLASS_MANUFACTURING);
  Preset(place, value);
}

void FormWriter::Choice(Label label, Place place, Options options, uint64_t standard, uint8_t flags) {
  OneOf(QuestionAt(label, place, flags), HiiOptions(options), [&] { Defaults(place, standard); });
}

void FormWriter::Toggle(Label label, Place place, bool standard, uint8_t flags) {
  Choice(label, place, {{S::Disabled, false}, {S::Enabled, true}}, standard, flags);
}

void FormWriter::Switch(Label label, Place place, bool standard) {
  Checkbox(QuestionAt(label, place, EFI_IFR_FLAG_RESET_REQUIRED), [&] { Defaults(place, standard); });
}

void FormWriter::Number(Label label, Place place, ifr::Range range, uint64_t standard) {
  Numeric(QuestionAt(label, place, EFI_IFR_FLAG_RESET_REQUIRED), range, [&] { Defaults(place, standard); });
}

void FormWriter::Secret(Label label, Place place, uint16_t longest) {
  Password(QuestionAt(label, place), kShortestPassword, longest);
}

void FormWriter::Status(Label label, Place place, Options options) {
  GrayOutIf(ifr::Always(), [&] { OneOf(QuestionAt(label, place, EFI_IFR_FLAG_READ_ONLY), HiiOptions(options)); });
}

void FormWriter::Counter(Place place) {
  SuppressIf(ifr::Always(), [&] { Numeric(QuestionAt({S::Blank, S::Blank}, place), {0, UINT64_MAX}); });
}

void FormWriter::LinkList(VariableIndex counter, Label label, BoardFormId form) {
  SuppressIf(Is(WordOf(counter), kSpecialList), [&] { Link(label, form); });
  result_.questions.back().listed = true;
}

void FormWriter::ChoiceList(VariableIndex counter, Label label, VariableIndex order) {
  constexpr ifr::Option kFilledInBySetup[] = {{HiiId(S::Blank), 0}};
  SuppressIf(Is(WordOf(counter), kSpecialList), [&] { OneOf(QuestionAt(label, WordOf(order)), kFilledInBySetup); });
}

void FormWriter::SpecialAction(VariableIndex kind, uint16_t value, Label label) {
  SuppressIf(Is(WordOf(kind), value), [&] { Link(label, {}); });
}

}  // namespace board
