// From one forms package to pages of the model.
#pragma once

#include "engine/forms/form_browser.h"

namespace engine {

struct ParseContext {
  /// The formsets are the board's own, whether the setup data has pages of them yet or not.
  bool isCompiled = false;
  const FormRequest* request = nullptr;
  const SentForm* sent = nullptr;
  PageIndex dynamicPageParent = kRootPage;
};

/// Adds the pages and variables of each formset of the entry to the model, and a link to the root page for each. A
/// page takes the place of the placeholder with its form id. A formset that the setup data has pages of is part of the
/// board's own page tree. `EFI_ABORTED` when no formset is meant for setup.
[[nodiscard]] EFI_STATUS ParseFormsPackage(FORMSET_ENTRY& entry, const ParseContext& context);

/// The GUID, class and subclass of a formset.
FORMSET_KEY GetFormSetClass(Opcode formSet);

}  // namespace engine
