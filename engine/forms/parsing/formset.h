// From one forms package to pages of the model.
#pragma once

#include "engine/forms/form_browser.h"

namespace engine {

struct ParseContext {
  /// The setup data has pages of this formset, so it is part of the board's own page tree.
  bool isCompiled = false;
  const FormRequest* request = nullptr;
  PageIndex dynamicPageParent = kRootPage;
};

/// Adds the formset's pages and variables to the model, and a link to the root page. A page takes the place of a
/// placeholder with its form id and as many controls. `EFI_ABORTED` for a formset that is not meant for setup.
EFI_STATUS ParseFormsPackage(FORMSET_ENTRY& entry, const ParseContext& context);

/// The GUID, class and subclass of a formset.
FORMSET_KEY GetFormSetClass(Opcode formSet);

}  // namespace engine
