// Links that do something: boot an entry, run an exit action, start an application, choose a drive.
#pragma once

#include "engine/forms/model.h"

namespace frontend {

/// False when the control is no special one, or only prepared the page that it leads to.
bool HandleSpecialControl(engine::CONTROL_RECORD& control);

}  // namespace frontend
