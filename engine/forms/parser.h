// Building the setup model from the forms that the platform's drivers publish.
#pragma once

#include "engine/forms/model.h"

namespace engine {

/// Replaces the model. A formset that is the one the setup data was compiled from keeps its compiled pages; every
/// other one is parsed. From here on, changes of the HII database are queued.
[[nodiscard]] EFI_STATUS ParseHiiFormSets();

/// Goes back to the compiled model. Every pointer to a record is void afterwards.
void FreeParsedForms();

/// Parses one more formset into the model, as the setup data and a running `SendForm` call for.
[[nodiscard]] EFI_STATUS ParseFormSet(FORMSET_ENTRY& entry, PageIndex dynamicPageParent);

}  // namespace engine
