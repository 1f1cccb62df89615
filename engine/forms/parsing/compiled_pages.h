// Bringing the compiled pages into the model.
#pragma once

#include "engine/forms/compiled_model.h"

namespace engine {

/// Makes the model that of the setup data alone: no page has a handle and no control has opcodes.
void UseCompiledModel(const CompiledModel& compiled);

/// Starts a model for these formsets. A compiled page is bound to its live formset; when that has changed since the
/// build, it is parsed in the place of all its compiled pages.
void BindCompiledPages(const CompiledModel& compiled, std::deque<FORMSET_ENTRY> formSets);

/// Whether the setup data has pages of a formset.
bool HasCompiledPages(const CompiledModel& compiled, Opcode formSet);

}  // namespace engine
