// Links whose target lies in another formset, and so is known only when all are parsed.
#pragma once

#include "engine/forms/model.h"

namespace engine {

/// Runs over every link of the model.
void ResolveRefTargets();

}  // namespace engine
