// The setup model: the platform's forms as pages, controls and variables.
// A record keeps its address until the model is parsed anew or freed, also while formsets come and go.
#pragma once

#include <deque>

#include "engine/forms/opcode.h"
#include "platform/contracts/setup_variables.h"

namespace engine {

using PageIndex = uint16_t;
inline constexpr PageIndex kRootPage = 0;
inline constexpr PageIndex kNoPage = 0xFFFF;

enum class ControlType : uint16_t {
  Blank = 0,
  Ref = 1,
  Label = 2,
  Text = 3,
  Date = 4,
  Time = 5,
  OneOf = 6,
  Subtitle = 8,
  InconsistentIf = 9,
  Checkbox = 10,
  Numeric = 11,
  Password = 13,
  Menu = 14,
  OrderedList = 15,
  String = 19,
  NoSubmitIf = 22,
  Action = 27,
  ResetButton = 28,
  Rule = 29,
  SubPage = 30,
  StyledCheckbox = 31,
  WarningIf = 32,
};

/// What becomes of a control at user level. Any value but `ByConditions` overrides the control's conditions.
enum class UserAccess : uint32_t { ByConditions, Usable, Greyed, Hidden };

/// The unit of `ControlFlags::refreshInterval`.
inline constexpr unsigned kRefreshUnitsPerSecond = 5;

// The flag words below have the layout of the compiled setup data.

struct ControlFlags {
  uint32_t parsed : 1 = 0;  ///< Made at run time.
  UserAccess access : 2 = UserAccess::ByConditions;
  uint32_t resetRequired : 1 = 0;
  uint32_t readOnly : 1 = 0;
  uint32_t callback : 1 = 0;
  uint32_t computedDefault : 1 = 0;  ///< The default is an expression, which loading the defaults passes over.
  uint32_t reserved : 1 = 0;
  uint32_t refreshInterval : 8 = 0;  ///< In fifths of a second.
  uint32_t refreshEvent : 1 = 0;
  uint32_t mapped : 1 = 0;             ///< Has READ, WRITE or MAP expressions on a mapped form.
  uint32_t bitField : 1 = 0;           ///< Holds some bits of its variable, from the bit that its offset counts.
  uint32_t reconnectRequired : 1 = 0;  ///< Its driver takes a saved change in only when started again.
  uint32_t reservedHigh : 12 = 0;
};

struct PageFlags {
  uint32_t noTab : 1 = 0;  ///< A top page that is no starting page.
  uint32_t reserved : 3 = 0;
  uint32_t modal : 1 = 0;
  uint32_t dynamic : 1 = 0;  ///< A top page that the list of dynamic pages leads to.
  uint32_t mapped : 1 = 0;
  uint32_t reservedHigh : 25 = 0;
};

struct StorageFlags {
  uint32_t reservedLow : 1 = 0;
  uint32_t neverWritten : 1 = 0;
  uint32_t cacheOnly : 1 = 0;
  uint32_t reserved : 9 = 0;
  uint32_t efiVarStore : 1 = 0;
  uint32_t nameValue : 1 = 0;
  uint32_t reservedHigh : 18 = 0;
};

struct SpecialFlags {
  uint32_t typedAction : 1 = 0;
  uint32_t launchVolumeFile : 1 = 0;  ///< The record's GUID names the file.
  uint32_t launchPaths : 1 = 0;
  uint32_t callDriverFirst : 1 = 0;
  uint32_t reserved : 28 = 0;
};

struct ExtraDefault {
  uint16_t storeId = 0;
  std::vector<uint8_t> value;
};

/// One statement or question. A copy is complete in itself and keeps its opcodes alive.
struct CONTROL_RECORD {
  EFI_HII_HANDLE handle = nullptr;  ///< Null when it is not bound to a live form.
  ControlType type = ControlType::Blank;
  ControlFlags flags;
  EFI_QUESTION_ID questionId = 0;  ///< For a rule its id, for a reset button its default store.
  VariableIndex variable = Var::None;
  EFI_STRING_ID prompt = 0;
  EFI_STRING_ID help = 0;
  EFI_STRING_ID devicePath = 0;

  PageIndex page = kRootPage;
  PageIndex targetPage = kNoPage;
  EFI_QUESTION_ID targetQuestionId = 0;

  OpcodeBlock opcodes;  ///< Holds the two below.
  Opcode question;      ///< None for blanks, form checks, rules and generated links.
  Opcode condition;     ///< The outermost condition around it; for a form check or rule, that opcode.

  // All defaults have one width; they are empty when the control has none.
  std::vector<uint8_t> manufacturingDefault;
  std::vector<uint8_t> standardDefault;
  std::vector<ExtraDefault> extraDefaults;

  /// The value of a question that has no variable.
  mutable std::vector<uint8_t> scratchValue;

  template <typename... Types>
  bool Is(Types... types) const {
    return ((type == types) || ...);
  }
  /// A record of a question's inconsistent-if, no-submit-if or warning-if, which follows the question's own.
  bool IsFormCheck() const { return Is(ControlType::InconsistentIf, ControlType::NoSubmitIf, ControlType::WarningIf); }
  size_t DefaultWidth() const { return standardDefault.size(); }
};

/// One form.
struct PAGE_RECORD {
  EFI_HII_HANDLE handle = nullptr;  ///< Null when it has no live form.
  uint16_t formSetKey = 0;
  EFI_FORM_ID formId = 0;
  EFI_STRING_ID titleBar = 0;
  EFI_STRING_ID title = 0;
  PageIndex index = kRootPage;
  PageIndex parent = kRootPage;
  PageFlags flags;
  /// Its formset was just removed, and a page of its next edition may take its place. It has no handle.
  bool placeholder = false;
  std::vector<CONTROL_RECORD*> controls;  ///< Never null.
};

/// One storage.
struct VARIABLE_RECORD {
  EFI_GUID guid{};
  std::u16string name;
  uint32_t attributes = 0;
  uint32_t varStoreId = 0;
  StorageFlags flags;
  EFI_STRING_ID nameId = 0;
  EFI_HII_HANDLE handle = nullptr;  ///< The owner.
  uint16_t size = 0;
  /// A named value that a string question holds: it travels as its characters, however short it is.
  bool holdsText = false;

  /// Valid while the record keeps its name.
  Variable InNvram() const { return {name.c_str(), guid, attributes != 0 ? attributes : kStoredVariable}; }
};

struct FORMSET_KEY {
  EFI_GUID guid{};
  uint16_t formSetClass = 0;
  uint16_t subClass = 0;

  bool operator==(const FORMSET_KEY&) const = default;
};

/// Makes special every control whose condition tests a variable with this GUID. Drivers are handed its address.
struct SPECIAL_GUID_RECORD {
  EFI_GUID guid{};
  char16_t paths[40]{};  ///< Separated by '|'.
  SpecialFlags flags;
  SpecialKind kind = SpecialKind::None;
  uint8_t reserved[24]{};
};

/// One HII handle that publishes forms.
struct FORMSET_ENTRY {
  EFI_HII_HANDLE handle = nullptr;
  OpcodeBlock package;  ///< Its forms packages one after the other, each with its header; empty after a removal.
  bool parsed = false;
  uint16_t counted = 0;  ///< Of its formsets, those among the "DynamicPageCount".

  Opcode FormSet() const { return package.At(sizeof(EFI_HII_PACKAGE_HEADER)); }
  /// Every formset of every forms package, in their order.
  std::vector<Opcode> FormSets() const;
};

struct SetupModel {
  std::deque<PAGE_RECORD> pages;
  std::deque<CONTROL_RECORD> controls;  ///< Where the pages' controls live, in no order.
  std::deque<VARIABLE_RECORD> variables;
  std::vector<FORMSET_KEY> formSetKeys;
  std::vector<SPECIAL_GUID_RECORD> specialGuids;
  std::deque<FORMSET_ENTRY> formSets;

  /// The links on the root page.
  size_t rootLinkCount = 0;
  std::vector<CONTROL_RECORD*> spareRootLinks;
  /// Records that a rebuilt page no longer needs, for the next page that needs more.
  std::vector<CONTROL_RECORD*> spareControls;
  /// The live questions by handle and id; made on demand, and emptied by whoever adds or removes controls.
  std::vector<const CONTROL_RECORD*> questionIndex;
};

/// The current model: the compiled one, without handles and opcodes, until the forms are parsed.
SetupModel& Model();

/// Null when the index is beyond the list.
PAGE_RECORD* GetPageRecord(size_t index);
VARIABLE_RECORD* GetVariableRecord(VariableIndex index);

bool IsPageModal(size_t index);
/// The key of a page's formset; all zero when it has none.
const FORMSET_KEY& FormSetOf(const PAGE_RECORD& page);

/// The first page of a formset, or null.
PAGE_RECORD* FindPageByFormSetGuid(const EFI_GUID& formSet);
/// The first live page with that form, or null.
PAGE_RECORD* FindPageByFormSetAndFormId(const EFI_GUID& formSet, EFI_FORM_ID formId);

struct FormSetStrings {
  EFI_STRING_ID title;
  EFI_STRING_ID help;
};
/// The title and help of the formset that a handle publishes.
std::optional<FormSetStrings> FindPageByHiiHandle(EFI_HII_HANDLE handle);

/// The question with that id on one page, or null.
CONTROL_RECORD* FindControlByQuestionId(size_t page, EFI_QUESTION_ID id);
/// The question with that id on the page, else the first one in the page's formset; null when there is none.
const CONTROL_RECORD* FindQuestion(size_t page, EFI_QUESTION_ID id);

/// The variable through which setup asks the platform for a reset.
std::optional<VariableIndex> FindVarStoreF017();
std::optional<VariableIndex> FindVariableByVarStoreId(EFI_VARSTORE_ID id, EFI_HII_HANDLE owner);
std::optional<VariableIndex> FindVariableByName(std::u16string_view name, const EFI_GUID& guid);

/// Whether a variable is reached with `GetVariable` and `SetVariable`; every other one belongs to a driver.
bool IsNvramVariable(VariableIndex index, const VARIABLE_RECORD& record);

}  // namespace engine
