// From the statements of one form to its controls.
#pragma once

#include "engine/forms/parsing/form_hierarchy.h"
#include "engine/forms/parsing/varstores.h"

namespace engine {

/// A page that is not yet in the model. Its own index, its parent and its links are positions in its formset.
struct ParsedPage {
  PAGE_RECORD record;
  std::vector<CONTROL_RECORD> controls;
};

/// Adds a control to `page` for each statement of the form.
void ParseFormStatements(const FormInSet& form, const OpcodeBlock& package, const FormHierarchy& hierarchy,
                         VarStores& varStores, ParsedPage& page);

}  // namespace engine
