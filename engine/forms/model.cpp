#include "engine/forms/model.h"

#include "platform/algorithm.h"

namespace engine {
namespace {

using QuestionKey = std::pair<uintptr_t, EFI_QUESTION_ID>;

QuestionKey KeyOf(EFI_HII_HANDLE handle, EFI_QUESTION_ID id) { return {reinterpret_cast<uintptr_t>(handle), id}; }

/// Equal keys stand in page order.
const std::vector<const CONTROL_RECORD*>& QuestionIndex() {
  auto& index = Model().questionIndex;
  if (!index.empty()) return index;
  for (const PAGE_RECORD& page : Model().pages) {
    if (!page.handle) continue;
    for (const CONTROL_RECORD* control : page.controls) {
      if (control->question.IsQuestion()) index.push_back(control);
    }
  }
  const auto order = [](const CONTROL_RECORD* c) {
    return std::tuple(KeyOf(c->handle, c->questionId), c->page, c->question.Address());
  };
  std::sort(index.begin(), index.end(), [&](const auto* a, const auto* b) { return order(a) < order(b); });
  return index;
}

template <typename Test>
std::optional<VariableIndex> FindVariable(Test test) {
  return IndexIf(Model().variables, test);
}

}  // namespace

SetupModel& Model() {
  static SetupModel model;
  return model;
}

PAGE_RECORD* GetPageRecord(size_t index) { return index < Model().pages.size() ? &Model().pages[index] : nullptr; }

VARIABLE_RECORD* GetVariableRecord(VariableIndex index) {
  return index < Model().variables.size() ? &Model().variables[index] : nullptr;
}

bool IsPageModal(size_t index) {
  const PAGE_RECORD* page = GetPageRecord(index);
  return page && page->flags.modal;
}

const FORMSET_KEY& FormSetOf(const PAGE_RECORD& page) {
  static constexpr FORMSET_KEY kNone;
  return page.formSetKey < Model().formSetKeys.size() ? Model().formSetKeys[page.formSetKey] : kNone;
}

std::vector<Opcode> FORMSET_ENTRY::FormSets() const {
  std::vector<Opcode> formSets;
  const Bytes all = package.View();
  for (size_t start = 0; const auto header = ReadAt<EFI_HII_PACKAGE_HEADER>(all, start);) {
    const size_t end = start + header->Length;
    if (header->Length < sizeof *header || end > all.size()) break;
    for (Opcode opcode = package.At(start + sizeof *header); opcode && opcode.Address() < all.data() + end;
         opcode = opcode.NextSibling()) {
      if (opcode.Is(EFI_IFR_FORM_SET_OP)) formSets.push_back(opcode);
    }
    start = end;
  }
  return formSets;
}

PAGE_RECORD* FindPageByFormSetGuid(const EFI_GUID& formSet) {
  return FindIf(Model().pages, [&](const PAGE_RECORD& page) { return page.handle && FormSetOf(page).guid == formSet; });
}

PAGE_RECORD* FindPageByFormSetAndFormId(const EFI_GUID& formSet, EFI_FORM_ID formId) {
  return FindIf(Model().pages, [&](const PAGE_RECORD& page) {
    return page.handle && page.formId == formId && FormSetOf(page).guid == formSet;
  });
}

std::optional<FormSetStrings> FindPageByHiiHandle(EFI_HII_HANDLE handle) {
  const FORMSET_ENTRY* entry = FindBy(Model().formSets, &FORMSET_ENTRY::handle, handle);
  if (!entry || !entry->package) return std::nullopt;
  const auto formSet = entry->FormSet().As<EFI_IFR_FORM_SET>();
  return FormSetStrings{formSet.FormSetTitle, formSet.Help};
}

CONTROL_RECORD* FindControlByQuestionId(size_t page, EFI_QUESTION_ID id) {
  PAGE_RECORD* record = GetPageRecord(page);
  if (!record) return nullptr;
  auto* found = FindIf(record->controls,
                       [id](const CONTROL_RECORD* c) { return c->questionId == id && c->question.IsQuestion(); });
  return found ? *found : nullptr;
}

const CONTROL_RECORD* FindQuestion(size_t page, EFI_QUESTION_ID id) {
  const PAGE_RECORD* record = GetPageRecord(page);
  if (!record || !record->handle) return nullptr;
  const auto& index = QuestionIndex();
  const QuestionKey wanted = KeyOf(record->handle, id);
  const auto firstFrom = [&](size_t firstPage) -> const CONTROL_RECORD* {
    const auto found = std::partition_point(index.begin(), index.end(), [&](const CONTROL_RECORD* c) {
      return std::pair(KeyOf(c->handle, c->questionId), size_t{c->page}) < std::pair(wanted, firstPage);
    });
    return found != index.end() && KeyOf((*found)->handle, (*found)->questionId) == wanted ? *found : nullptr;
  };
  const CONTROL_RECORD* near = firstFrom(page);
  return near && near->page == page ? near : firstFrom(kRootPage);
}

std::optional<VariableIndex> FindVarStoreF017() {
  return FindVariable([](const VARIABLE_RECORD& v) { return v.varStoreId == kResetRequestVarStoreId; });
}

std::optional<VariableIndex> FindVariableByVarStoreId(EFI_VARSTORE_ID id, EFI_HII_HANDLE owner) {
  return FindVariable([&](const VARIABLE_RECORD& v) { return v.handle == owner && v.varStoreId == id; });
}

std::optional<VariableIndex> FindVariableByName(std::u16string_view name, const EFI_GUID& guid) {
  return FindVariable([&](const VARIABLE_RECORD& v) { return v.guid == guid && v.name == name; });
}

bool IsNvramVariable(VariableIndex index, const VARIABLE_RECORD& record) {
  return record.flags.efiVarStore || FixedVariableAt(index).home == VarHome::Nvram;
}

}  // namespace engine
