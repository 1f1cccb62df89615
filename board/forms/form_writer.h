// The kinds of row that the board's forms are made of.
#pragma once

#include "board/forms/main_formset.h"
#include "board/forms/setup_fields.h"
#include "generated/board_ids.h"
#include "platform/ifr_builder.h"

namespace board {

namespace S = BoardStr;

namespace Form = BoardForm;

/// A field of a variable. Its question is named after it, so that a condition needs no more than the place.
struct Place {
  VariableIndex variable;
  size_t offset = 0;
  uint8_t width = sizeof(uint8_t);

  constexpr EFI_QUESTION_ID QuestionId() const { return (variable + 1) << kOffsetBits | offset; }

  static constexpr int kOffsetBits = 10;
};

#define PLACE_OF(variable, Record, field) \
  Place { variable, offsetof(Record, field), sizeof(Record::field) }

/// A field of "Setup", as its table, setup's or the board's, names it.
constexpr Place InSetup(SetupByte::Field field) { return {Var::Setup, field}; }
constexpr Place InSetup(SetupByte::BoardField field) { return {Var::Setup, field}; }
/// One byte of a field that holds a run of them, such as the SATA ports.
constexpr Place InSetup(SetupByte::BoardField run, size_t element) { return {Var::Setup, run + element}; }
constexpr Place WordOf(VariableIndex variable) { return {variable, 0, kWord}; }

inline ifr::Expression Is(Place place, uint16_t value) { return ifr::Equals(place.QuestionId(), value); }
inline ifr::Expression IsNot(Place place, uint16_t value) { return ifr::Not(Is(place, value)); }

struct Label {
  BoardString prompt = {};
  BoardString help = {};
};

struct Option {
  BoardString text;
  uint64_t value;
};

/// The id of a question that stores nothing.
constexpr EFI_QUESTION_ID QuestionIdOf(BoardString prompt) { return 0xE000 + HiiId(prompt); }

/// Writes the board's formset, which names only the board's strings and forms.
class FormWriter : private ifr::Builder {
 public:
  using Body = ifr::Builder::Body;
  using Options = std::initializer_list<Option>;
  using ifr::Builder::Class;
  using ifr::Builder::EfiVarStore;
  using ifr::Builder::GrayOutIf;
  using ifr::Builder::SuppressIf;

  MainFormSet Finish();

  void FormSet(const EFI_GUID& guid, BoardString title, BoardString help, const Body& body);
  void Form(
      BoardFormId id, BoardString title, const Body& body = [] {});
  void Subtitle(BoardString text);
  void Text(BoardString prompt, BoardString value = {}, BoardString help = {});
  /// `code` is that of a date or a time, `storage` one of `EFI_QF_STORAGE_*`.
  void DateTime(EFI_IFR_OPCODE code, Label label, uint8_t storage);

  /// A form that only an administrator may use.
  void SettingsForm(BoardFormId id, BoardString title, const Body& body);
  void ForAdministrator(const Body& body);
  /// Greys one question for a user whatever its conditions say.
  void ReserveForAdministrator(Place place) { result_.administratorOnly.push_back(place.QuestionId()); }

  void Rule() { Text(S::Rule); }
  /// Form none stays on the page.
  void Link(Label label, BoardFormId form);
  /// A button that calls the board's driver.
  void Button(Label label);

  // Settings. A change takes effect with a reset unless `flags` say otherwise.
  void Choice(Label label, Place place, Options options, uint64_t standard,
              uint8_t flags = EFI_IFR_FLAG_RESET_REQUIRED);
  /// "Disabled" is 0 and "Enabled" is 1.
  void Toggle(Label label, Place place, bool standard, uint8_t flags = EFI_IFR_FLAG_RESET_REQUIRED);
  void Switch(Label label, Place place, bool standard);
  void Number(Label label, Place place, ifr::Range range, uint64_t standard);
  void Secret(Label label, Place place, uint16_t longest);

  /// Shows a value that cannot be changed here.
  void Status(Label label, Place place, Options options);
  /// A question that is never shown, for conditions to test.
  void Counter(Place place);
  /// Gives a new machine a variable that has no setting.
  void Preset(Place place, uint64_t value);

  /// One row for each element that `counter` counts: a link to `form`, or the choice for one position of `order`.
  void LinkList(VariableIndex counter, Label label, BoardFormId form = {});
  void ChoiceList(VariableIndex counter, Label label, VariableIndex order);
  /// A link that setup carries out itself; `value` says what, among the actions of the variable's kind.
  void SpecialAction(VariableIndex kind, uint16_t value, Label label);

 private:
  /// A question that stores nothing, or keeps its value elsewhere, under the id of its prompt.
  ifr::Question QuestionFor(Label label, uint8_t flags = 0);
  ifr::Question QuestionAt(Label label, Place place, uint8_t flags = 0);
  void Defaults(Place place, uint64_t value);

  MainFormSet result_;
};

// Each writes one tab and the forms under it.
void WriteMainTab(FormWriter& f);
void WriteTuningTab(FormWriter& f);
void WriteAdvancedTab(FormWriter& f);
void WriteMonitorTab(FormWriter& f);
void WriteBootTab(FormWriter& f);
void WriteToolTab(FormWriter& f);
void WriteExitTab(FormWriter& f);

}  // namespace board
