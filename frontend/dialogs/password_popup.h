// Setting, changing and clearing the password of one question: a setup password, a drive's, or another driver's.
#pragma once

#include "engine/forms/model.h"

namespace frontend {

/// Returns when the password was changed or the user has given up.
void RunPasswordPopup(const engine::CONTROL_RECORD& control);

}  // namespace frontend
