#include "engine/forms/parsing/compiled_pages.h"

#include "engine/forms/parsing/form_hierarchy.h"
#include "engine/forms/parsing/formset.h"
#include "engine/forms/parsing/question_details.h"
#include "engine/forms/parsing/root_page.h"
#include "platform/algorithm.h"

namespace engine {
namespace {

void StartModel(const CompiledModel& compiled) {
  SetupModel& model = Model();
  model = {};
  model.variables.assign(compiled.variables.begin(), compiled.variables.end());
  model.specialGuids = compiled.specialGuids;
  for (const CompiledFormSet& formSet : compiled.formSets) model.formSetKeys.push_back(formSet.key);
  // The first control is the spacer, also when the root page has none.
  if (compiled.pages.empty() || compiled.pages[kRootPage].controls.empty()) model.controls.emplace_back();
}

PAGE_RECORD& CopyPage(const CompiledPage& compiled) {
  SetupModel& model = Model();
  PAGE_RECORD& page = model.pages.emplace_back(compiled.record);
  page.index = model.pages.size() - 1;
  for (const CompiledControl& source : compiled.controls) {
    CONTROL_RECORD& control = model.controls.emplace_back(source.record);
    control.page = page.index;
    control.variable = Var::None;
    page.controls.push_back(&control);
  }
  return page;
}

void BindControl(CONTROL_RECORD& control, const CompiledControl& source, const FORMSET_ENTRY& entry) {
  control.handle = entry.handle;
  control.opcodes = entry.package;
  if (source.questionOffset != 0) control.question = entry.package.At(source.questionOffset);
  if (source.conditionOffset != 0) control.condition = entry.package.At(source.questionOffset + source.conditionOffset);
  if (control.question.Is(EFI_IFR_CHECKBOX_OP)) control.type = GetCheckboxControlType(control.question);

  // The stored index 0 stands both for the main variable and for none.
  VARIABLE_RECORD* variable = GetVariableRecord(source.record.variable);
  if (!variable || !control.question.IsQuestion()) return;
  const EFI_VARSTORE_ID varStoreId = control.question.As<EFI_IFR_QUESTION>().Question.VarStoreId;
  if (source.record.variable == Var::Setup && (varStoreId == 0 || varStoreId != variable->varStoreId)) return;
  control.variable = source.record.variable;
  if (!variable->handle) variable->handle = entry.handle;
}

class PageBinder {
 public:
  explicit PageBinder(const CompiledModel& compiled) : compiled_(compiled) {
    for (FORMSET_ENTRY& entry : Model().formSets) {
      LiveFormSet& live = live_.emplace_back(LiveFormSet{&entry, GetFormSetClass(entry.FormSet())});
      if (!HasCompiledPages(compiled, entry.FormSet())) continue;
      for (const FormInSet& form : FormsOf(entry.FormSet())) live.forms.push_back(FormIdOf(form.form));
    }
  }

  void Bind() {
    copies_.push_back(&CopyPage(compiled_.pages[kRootPage]));
    BindRootLinks();
    const std::vector<CONTROL_RECORD*> compiledLinks = copies_[kRootPage]->controls;
    for (const CompiledPage& page : Forms()) copies_.push_back(BindPage(page));

    for (CONTROL_RECORD* link : compiledLinks) link->targetPage = ActualIndex(link->targetPage);
    for (PAGE_RECORD* page : std::span(copies_).subspan(1)) {
      if (!page) continue;
      const PageIndex parent = ActualIndex(page->parent);
      page->parent = parent == kNoPage ? kRootPage : parent;
      for (CONTROL_RECORD* control : page->controls) control->targetPage = ActualIndex(control->targetPage);
    }
  }

 private:
  struct LiveFormSet {
    FORMSET_ENTRY* entry;
    FORMSET_KEY key;
    std::vector<EFI_FORM_ID> forms;
  };

  std::span<const CompiledPage> Forms() const { return std::span(compiled_.pages).subspan(1); }
  const CompiledFormSet& FormSetFor(const CompiledPage& page) const {
    return compiled_.formSets[page.record.formSetKey];
  }

  FORMSET_ENTRY* FindFormSetEntry(const CompiledPage& page) const {
    const LiveFormSet* found = FindIf(live_, [&](const LiveFormSet& live) {
      return live.key == FormSetFor(page).key && Contains(live.forms, page.record.formId);
    });
    return found ? found->entry : nullptr;
  }

  /// The root page's links take the titles of the live top pages, in their order.
  void BindRootLinks() {
    const auto& sources = compiled_.pages[kRootPage].controls;
    size_t offset = kFirstRootLinkOffset;
    for (const CompiledPage& page : Forms()) {
      if (page.record.parent != kRootPage) continue;
      ++Model().rootLinkCount;
      const FORMSET_ENTRY* entry = FindFormSetEntry(page);
      if (!entry) continue;
      const auto formSet = entry->FormSet().As<EFI_IFR_FORM_SET>();
      for (size_t i = 0; i < sources.size(); ++i) {
        CONTROL_RECORD& control = *copies_[kRootPage]->controls[i];
        const bool isLink = sources[i].questionOffset == offset;
        control.flags.parsed = false;
        if (isLink) GiveLinkOpcode(control, formSet.FormSetTitle, formSet.Help);
        if (isLink || control.Is(ControlType::Blank)) control.handle = entry->handle;
      }
      offset += sizeof(EFI_IFR_REF);
    }
  }

  /// Null when the page is stale.
  PAGE_RECORD* BindPage(const CompiledPage& source) {
    FORMSET_ENTRY* entry = FindFormSetEntry(source);
    if (entry && entry->package.View().size() != FormSetFor(source).packageLength) {
      // A formset that does not parse adds no pages; the stale one is left out either way.
      if (!entry->parsed) (void)ParseFormsPackage(*entry, {.isCompiled = true});
      return nullptr;
    }
    PAGE_RECORD& page = CopyPage(source);
    if (!entry) return &page;

    entry->parsed = true;
    page.handle = entry->handle;
    for (size_t i = 0; i < source.controls.size(); ++i) BindControl(*page.controls[i], source.controls[i], *entry);
    if (FormSetOf(page).guid == kMainFormSetGuid && Contains(kMainTabForms, BoardFormId{page.formId}))
      GiveLinkOpcode(AddRootLink(page), page.title, 0);
    return &page;
  }

  PageIndex ActualIndex(PageIndex compiledIndex) const {
    if (compiledIndex >= copies_.size()) return kNoPage;
    const CompiledPage& source = compiled_.pages[compiledIndex];
    const PAGE_RECORD* page = copies_[compiledIndex];
    if (!page) page = FindPageByFormSetAndFormId(FormSetFor(source).key.guid, source.record.formId);
    return page ? page->index : kNoPage;
  }

  const CompiledModel& compiled_;
  std::vector<LiveFormSet> live_;
  std::vector<PAGE_RECORD*> copies_;  ///< By compiled index.
};

}  // namespace

void UseCompiledModel(const CompiledModel& compiled) {
  StartModel(compiled);
  for (const CompiledPage& page : compiled.pages) CopyPage(page);
}

void BindCompiledPages(const CompiledModel& compiled, std::deque<FORMSET_ENTRY> formSets) {
  StartModel(compiled);
  Model().formSets = std::move(formSets);
  PageBinder(compiled).Bind();
  Model().questionIndex.clear();
}

bool HasCompiledPages(const CompiledModel& compiled, Opcode formSet) {
  const EFI_GUID guid = formSet.As<EFI_IFR_FORM_SET>().Guid;
  return FindIf(compiled.formSets, [&](const CompiledFormSet& known) { return known.key.guid == guid; }) != nullptr;
}

}  // namespace engine
