#include "engine/forms/parser.h"

#include "engine/core/setup_data.h"
#include "engine/core/var_cache.h"
#include "engine/forms/dynamic_forms.h"
#include "engine/forms/package_queue.h"
#include "engine/forms/parsing/compiled_pages.h"
#include "engine/forms/parsing/formset.h"
#include "engine/forms/parsing/link_targets.h"
#include "engine/forms/publishers.h"
#include "engine/forms/refresh_events.h"
#include "platform/algorithm.h"

namespace engine {
namespace {

std::deque<FORMSET_ENTRY> CollectFormSets() {
  const FormRequest* request = CurrentFormRequest();
  std::deque<FORMSET_ENTRY> formSets;
  for (const EFI_HII_HANDLE handle : request ? request->handles : ToVector(ListPackageListHandles())) {
    if (const OpcodeBlock package = ExportFormsPackage(handle)) formSets.push_back({handle, package});
  }
  return formSets;
}

}  // namespace

EFI_STATUS ParseHiiFormSets() {
  if (SetupData().pages.empty()) return EFI_NOT_READY;
  FreeParsedForms();
  RETURN_IF_ERROR(WatchFormsPackages());
  BindCompiledPages(SetupData(), CollectFormSets());
  for (FORMSET_ENTRY& entry : Model().formSets) {
    // No page of this model holds the list of dynamic pages yet.
    // A formset that does not parse adds no pages, and the others are parsed on.
    if (!entry.parsed) (void)ParseFormSet(entry, kRootPage);
    RegisterRefreshEvents(entry.handle);
  }
  ResolveRefTargets();
  ResizeVarCaches();
  PublishDynamicPageCount();
  return EFI_SUCCESS;
}

EFI_STATUS ParseFormSet(FORMSET_ENTRY& entry, PageIndex dynamicPageParent) {
  return ParseFormsPackage(
      entry, {.request = CurrentFormRequest(), .sent = gSentForm, .dynamicPageParent = dynamicPageParent});
}

void FreeParsedForms() {
  StopWatchingFormsPackages();
  CloseRefreshEvents();
  UseCompiledModel(SetupData());
  ResizeVarCaches();
  FreeVarCache();
}

}  // namespace engine
