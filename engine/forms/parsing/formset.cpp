#include "engine/forms/parsing/formset.h"

#include "engine/core/setup_data.h"
#include "engine/forms/ifr_fields.h"
#include "engine/forms/parsing/compiled_pages.h"
#include "engine/forms/parsing/form_statements.h"
#include "engine/forms/parsing/limits.h"
#include "engine/forms/parsing/root_page.h"
#include "platform/algorithm.h"

namespace engine {
namespace {

bool IsSetupClass(Opcode formSet) {
  const auto firstClass = ReadAt<EFI_GUID>(formSet.After<EFI_IFR_FORM_SET>());
  return firstClass == EFI_HII_PLATFORM_SETUP_FORMSET_GUID || firstClass == EFI_HII_DRIVER_HEALTH_FORMSET_GUID;
}

uint16_t FindOrAddFormSetKey(const FORMSET_KEY& key) {
  AppendOnce(Model().formSetKeys, key);
  return *IndexOf(Model().formSetKeys, key);
}

/// False for a form map without a method.
bool ReadTitle(Opcode form, PAGE_RECORD& page) {
  page.title = IfrGetTitle(form);
  if (form.Is(EFI_IFR_FORM_OP)) return true;
  ByteReader methods(form.After<EFI_IFR_FORM_MAP>());
  const auto first = methods.Peek<EFI_IFR_FORM_MAP_METHOD>();
  if (!first) return false;
  page.title = first->MethodTitle;
  while (const auto method = methods.Read<EFI_IFR_FORM_MAP_METHOD>()) {
    if (EFI_GUID(method->MethodIdentifier) != EFI_HII_STANDARD_FORM_GUID) continue;
    page.title = method->MethodTitle;
    page.flags.mapped = true;
    break;
  }
  return true;
}

/// Decides how the user reaches the first page of a formset that the setup data does not know.
void MarkTopPage(PAGE_RECORD& page, Opcode formSet, const ParseContext& context) {
  const EFI_GUID& guid = FormSetOf(page).guid;
  const bool isService = guid == EFI_HII_DRIVER_HEALTH_FORMSET_GUID || guid == EFI_HII_USER_CREDENTIAL_FORMSET_GUID;
  page.title = IfrGetTitle(formSet);
  if (const SentForm* sent = context.sent; sent && Contains(sent->request.handles, page.handle)) {
    // Reached only from the page of the driver that sent it, and back there.
    page.flags.noTab = true;
    page.parent = sent->caller;
    return;
  }
  if (context.request) {
    page.flags.noTab = context.request->formSet ? context.request->formSet != guid : isService;
    return;
  }
  page.flags.noTab = true;
  page.flags.dynamic = !isService;
  if (page.flags.dynamic) page.parent = context.dynamicPageParent;
}

/// Gives the page as many control records as the parsed one has. Those that it no longer needs wait for a page that
/// needs more, so that a form rebuilt with other rows, again and again, takes no more records than its largest edition.
void FitControls(PAGE_RECORD& page, size_t count) {
  std::vector<CONTROL_RECORD*>& spare = Model().spareControls;
  for (; page.controls.size() > count; page.controls.pop_back()) {
    *page.controls.back() = {};
    spare.push_back(page.controls.back());
  }
  while (page.controls.size() < count) {
    if (spare.empty()) spare.push_back(&Model().controls.emplace_back());
    page.controls.push_back(spare.back());
    spare.pop_back();
  }
}

/// The index of the placeholder of the page's form, or of a new empty page.
PageIndex ClaimPage(const ParsedPage& parsed, std::vector<PAGE_RECORD*>& placeholders) {
  const auto same = std::find_if(placeholders.begin(), placeholders.end(),
                                 [&](const PAGE_RECORD* page) { return page->formId == parsed.record.formId; });
  auto index = static_cast<PageIndex>(Model().pages.size());
  if (same != placeholders.end()) {
    index = (*same)->index;
    placeholders.erase(same);
  } else {
    Model().pages.emplace_back();
  }
  FitControls(Model().pages[index], parsed.controls.size());
  return index;
}

/// Moves the pages into the model and turns their positions into page indices. Gives the first page.
PAGE_RECORD& PlacePages(std::vector<ParsedPage>& pages) {
  std::vector<PAGE_RECORD*> placeholders;
  for (PAGE_RECORD& page : Model().pages) {
    if (page.placeholder) placeholders.push_back(&page);
  }
  std::vector<PageIndex> indices;
  for (const ParsedPage& parsed : pages) indices.push_back(ClaimPage(parsed, placeholders));

  for (auto& [record, controls] : pages) {
    record.index = indices[record.index];
    record.parent = record.parent == kNoPage ? kRootPage : indices[record.parent];
    PAGE_RECORD& page = Model().pages[record.index];
    record.controls = std::move(page.controls);
    page = std::move(record);
    for (size_t i = 0; i < controls.size(); ++i) {
      controls[i].page = page.index;
      if (controls[i].targetPage != kNoPage) controls[i].targetPage = indices[controls[i].targetPage];
      *page.controls[i] = std::move(controls[i]);
    }
  }
  Model().questionIndex.clear();
  return Model().pages[indices.front()];
}

[[nodiscard]] EFI_STATUS ParseForms(const FORMSET_ENTRY& entry, Opcode formSet, std::vector<ParsedPage>& pages) {
  const std::vector<FormInSet> forms = FormsOf(formSet);
  if (Model().pages.size() + forms.size() >= kNoPage) return EFI_OUT_OF_RESOURCES;
  const FormHierarchy hierarchy(formSet);
  const uint16_t key = FindOrAddFormSetKey(GetFormSetClass(formSet));

  VarStores varStores(entry.handle);
  Opcode between = formSet.Next();
  for (const FormInSet& form : forms) {
    for (; between && between.Address() < form.form.Address(); between = between.Next())
      varStores.BindVarStore(between);
    between = form.form.NextSibling();

    const auto position = static_cast<PageIndex>(pages.size());
    ParsedPage page{{.handle = entry.handle,
                     .formSetKey = key,
                     .formId = FormIdOf(form.form),
                     .index = position,
                     .parent = hierarchy.ParentOf(position)}};
    if (!ReadTitle(form.form, page.record)) return EFI_INVALID_PARAMETER;
    ParseFormStatements(form, entry.package, hierarchy, varStores, page);
    if (page.controls.size() > kMostControlsOnPage) ShowUnrecoverableError(u"Reached OVU Maximum supported Controls");
    pages.push_back(std::move(page));
  }
  return EFI_SUCCESS;
}

[[nodiscard]] EFI_STATUS ParseFormSetPages(FORMSET_ENTRY& entry, Opcode formSet, const ParseContext& context) {
  const SentForm* sent = context.sent;
  // A driver that sends its forms wants them shown, whatever their class.
  if (!IsSetupClass(formSet) && !(sent && Contains(sent->request.handles, entry.handle))) return EFI_ABORTED;
  const EFI_GUID guid = formSet.As<EFI_IFR_FORM_SET>().Guid;
  AddFormSetVariable(guid);
  std::vector<ParsedPage> pages;
  RETURN_IF_ERROR(ParseForms(entry, formSet, pages));
  if (pages.empty()) return EFI_ABORTED;

  PAGE_RECORD& top = PlacePages(pages);
  AddRootLink(top);
  if (context.isCompiled || HasCompiledPages(SetupData(), formSet)) return EFI_SUCCESS;
  MarkTopPage(top, formSet, context);
  if (!context.request && guid == EFI_HII_DRIVER_HEALTH_FORMSET_GUID) return EFI_ABORTED;
  ++entry.counted;
  return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS ParseFormsPackage(FORMSET_ENTRY& entry, const ParseContext& context) {
  const std::vector<Opcode> formSets = entry.FormSets();
  if (formSets.empty()) return EFI_UNSUPPORTED;
  entry.parsed = true;
  EFI_STATUS status = EFI_ABORTED;
  for (const Opcode formSet : formSets) {
    const EFI_STATUS parsed = ParseFormSetPages(entry, formSet, context);
    if (!EFI_ERROR(parsed) || status == EFI_ABORTED) status = parsed;
  }
  return status;
}

FORMSET_KEY GetFormSetClass(Opcode formSet) {
  FORMSET_KEY key{formSet.As<EFI_IFR_FORM_SET>().Guid};
  for (const Opcode opcode : formSet.Scope()) {
    if (!opcode.Is(EFI_IFR_GUID_OP) || !opcode.Holds<EFI_IFR_GUID_EXTENSION>()) continue;
    const auto extension = opcode.As<EFI_IFR_GUID_EXTENSION>();
    if (extension.ExtendOpCode == EFI_IFR_EXTEND_OP_CLASS) key.formSetClass = extension.Value;
    if (extension.ExtendOpCode == EFI_IFR_EXTEND_OP_SUBCLASS) {
      key.subClass = extension.Value;
      break;
    }
  }
  return key;
}

}  // namespace engine
