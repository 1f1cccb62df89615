#include "engine/forms/dynamic_forms.h"

#include <vector>

#include "engine/core/front_end.h"
#include "engine/core/setup_data.h"
#include "engine/core/var_cache.h"
#include "engine/forms/driver_call.h"
#include "engine/forms/form_browser.h"
#include "engine/forms/package_queue.h"
#include "engine/forms/parser.h"
#include "engine/forms/parsing/compiled_pages.h"
#include "engine/forms/parsing/link_targets.h"
#include "engine/forms/parsing/root_page.h"
#include "engine/forms/publishers.h"
#include "engine/forms/refresh_events.h"
#include "platform/algorithm.h"

namespace engine {
namespace {

/// Turns the formset's pages into placeholders. Its variables keep their cached values for a next edition.
void RemoveDynamicFormSet(FORMSET_ENTRY& entry) {
  CloseRefreshEvents(entry.handle);
  for (PAGE_RECORD& page : Model().pages) {
    if (page.handle != entry.handle) continue;
    if (gFrontEnd) gFrontEnd->OnPageRemoved(page);
    for (CONTROL_RECORD* control : page.controls) *control = {.page = page.index};
    page.handle = nullptr;
    page.placeholder = true;
  }
  for (VARIABLE_RECORD& variable : Model().variables) {
    if (variable.handle == entry.handle) variable.handle = nullptr;
  }
  RemoveRootLinks(entry.handle);
  Model().questionIndex.clear();
  entry = {.handle = entry.handle};
}

void AddDynamicFormSet(FORMSET_ENTRY& entry) {
  // A formset that does not parse adds no pages, and its driver is not stopped.
  (void)ParseFormSet(entry, gFrontEnd ? gFrontEnd->DynamicPageParentIndex() : kRootPage);
  ResolveRefTargets();
  RegisterRefreshEvents(entry.handle);
  GrowVarCache(entry.handle);
}

/// Copies of a handle's questions that hold their values themselves, for want of a variable.
std::vector<CONTROL_RECORD> QuestionsWithScratchValue(EFI_HII_HANDLE handle) {
  std::vector<CONTROL_RECORD> questions;
  for (const CONTROL_RECORD& control : Model().controls) {
    if (control.handle == handle && !control.scratchValue.empty()) questions.push_back(control);
  }
  return questions;
}

/// Hands each value to the question that has taken the earlier one's place.
void RestoreScratchValues(const std::vector<CONTROL_RECORD>& earlier) {
  for (const CONTROL_RECORD& old : earlier) {
    const CONTROL_RECORD* successor = FindIf(Model().controls, [&](const CONTROL_RECORD& control) {
      return control.handle == old.handle && control.questionId == old.questionId && control.type == old.type;
    });
    if (successor && successor->variable == Var::None) successor->scratchValue = old.scratchValue;
  }
}

void ShowAddedPages(EFI_HII_HANDLE handle) {
  gFrontEnd->RebindAdvancedPages();
  for (const PAGE_RECORD& page : Model().pages) {
    if (page.handle == handle) gFrontEnd->OnPageAdded(page);
  }
}

void ReturnToForm(EFI_HII_HANDLE handle, EFI_FORM_ID formId) {
  const PAGE_RECORD* page =
      FindIf(Model().pages, [&](const PAGE_RECORD& p) { return p.handle == handle && p.formId == formId; });
  gFrontEnd->SwitchAdvancedPage(page ? page->index : gFrontEnd->DynamicPageParentIndex());
}

bool IsBoardFormSet(const OpcodeBlock& package) {
  return package && HasCompiledPages(SetupData(), FORMSET_ENTRY{.package = package}.FormSet());
}

/// What the board's own formset has beside its pages: the root page's links to them, and how its pages hang together
/// and are reached, as the setup data and the maker's adjustments made them. A new edition of its forms keeps these.
class BoardPlaces {
 public:
  /// Holds the links back from the removal of the formset's pages.
  explicit BoardPlaces(EFI_HII_HANDLE handle) : handle_(handle) {
    for (CONTROL_RECORD* link : Model().pages[kRootPage].controls) {
      if (link->handle != handle || !link->Is(ControlType::Ref)) continue;
      links_.push_back({link, FormOf(link->targetPage)});
      link->handle = nullptr;
    }
    for (const PAGE_RECORD& page : Model().pages) {
      if (page.handle != handle) continue;
      const PAGE_RECORD* parent = GetPageRecord(page.parent);
      const bool parentIsOwn = parent && parent->handle == handle && parent != &page;
      pages_.push_back(
          {page.formId, parentIsOwn ? std::optional(parent->formId) : std::nullopt, page.parent, page.flags});
    }
  }

  /// Over the pages of the new edition, in place of the root link that its parse added.
  void Restore() const {
    RemoveRootLinks(handle_);
    for (const auto& [link, form] : links_) {
      link->handle = handle_;
      link->targetPage = IndexOf(form);
    }
    for (PAGE_RECORD& page : Model().pages) {
      const Place* place = page.handle == handle_ ? FindBy(pages_, &Place::form, page.formId) : nullptr;
      if (!place) continue;
      page.parent = place->parentForm ? IndexOf(*place->parentForm) : place->parent;
      if (page.parent == kNoPage) page.parent = kRootPage;
      page.flags.noTab = place->flags.noTab;
      page.flags.dynamic = place->flags.dynamic;
    }
  }

  /// The links go as the pages did.
  void Drop() const {
    for (const auto& [link, form] : links_) link->handle = handle_;
    RemoveRootLinks(handle_);
  }

 private:
  struct Place {
    EFI_FORM_ID form;
    std::optional<EFI_FORM_ID> parentForm;  ///< When the parent is a form of the same formset.
    PageIndex parent;
    PageFlags flags;
  };

  static EFI_FORM_ID FormOf(PageIndex index) {
    const PAGE_RECORD* page = GetPageRecord(index);
    return page ? page->formId : 0;
  }
  PageIndex IndexOf(EFI_FORM_ID form) const {
    const PAGE_RECORD* page =
        FindIf(Model().pages, [&](const PAGE_RECORD& p) { return p.handle == handle_ && p.formId == form; });
    return page ? page->index : kNoPage;
  }

  EFI_HII_HANDLE handle_;
  std::vector<std::pair<CONTROL_RECORD*, EFI_FORM_ID>> links_;
  std::vector<Place> pages_;
};

/// Makes the model agree with the forms that a handle has now.
void ApplyPackageChange(EFI_HII_HANDLE handle) {
  const OpcodeBlock package = ExportFormsPackage(handle);
  FORMSET_ENTRY* entry = FindBy(Model().formSets, &FORMSET_ENTRY::handle, handle);
  if (!entry && !package) return;
  if (!entry) entry = &Model().formSets.emplace_back(FORMSET_ENTRY{handle});

  const PAGE_RECORD* shown = gFrontEnd ? GetPageRecord(gFrontEnd->CurrentAdvancedPageIndex()) : nullptr;
  const auto shownForm = shown && shown->handle == handle ? std::optional(shown->formId) : std::nullopt;

  const std::vector<CONTROL_RECORD> earlierQuestions = QuestionsWithScratchValue(handle);
  const auto board = IsBoardFormSet(entry->package) ? std::optional<BoardPlaces>(handle) : std::nullopt;
  RemoveDynamicFormSet(*entry);
  entry->package = package;
  if (package) AddDynamicFormSet(*entry);
  if (board) IsBoardFormSet(package) ? board->Restore() : board->Drop();
  RestoreScratchValues(earlierQuestions);
  ForgetOrphanedVariables();
  // A change that the model cannot take yet is taken at the next refresh.
  (void)ApplyPendingModelChanges();
  PublishDynamicPageCount();

  if (gFrontEnd) ShowAddedPages(handle);
  if (shownForm) ReturnToForm(handle, *shownForm);
}

}  // namespace

bool PackageNotificationsPending() { return AnyPackageChanged() || RefreshesPending(); }

void ProcessPackageNotifications() {
  // Forms that a driver sent from its callback are worked with as if no driver were called.
  if (DriverCall::Current() && !gSentForm) return;
  while (const auto handle = TakeChangedPackage()) ApplyPackageChange(*handle);
  RunPendingRefreshes();
}

EFI_STATUS ApplyPendingModelChanges() {
  for (PAGE_RECORD& page : Model().pages) page.placeholder = false;
  return Model().formSets.empty() ? EFI_UNSUPPORTED : EFI_SUCCESS;
}

size_t DynamicPageCount() {
  size_t count = 0;
  for (const FORMSET_ENTRY& entry : Model().formSets) count += entry.counted;
  return count;
}

void PublishDynamicPageCount() {
  // The count only shows the pages to the forms; the pages themselves are in memory.
  (void)kDynamicPageCount.WriteAs<uint64_t>(DynamicPageCount());
  RefreshVarCacheEntry(Var::DynamicPageCount);
}

}  // namespace engine
