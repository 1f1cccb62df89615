// Whether a control is shown, greyed or suppressed, and the checks that can refuse a page or a save.
#pragma once

#include "engine/forms/model.h"

namespace engine {

enum class ControlState : uint8_t { Shown = 0, Suppressed = 1, Greyed = 3, Inconsistent = 4, NoSubmit = 5 };

/// The state that the conditions around a control, or its access bits, give it now. An expression that fails counts
/// as false. On a mapped form this also runs the question's READ and WRITE expressions.
ControlState EvaluateControlConditions(const CONTROL_RECORD& control);

/// The state of any opcode of the control's package, under the conditions from `condition` on.
ControlState EvaluateOpcodeCondition(const CONTROL_RECORD& control, Opcode condition, Opcode target);

/// The stored form of what the question's first default expression gives; empty when it gives nothing.
std::vector<uint8_t> EvaluateDefaultValue(const CONTROL_RECORD& control);

// A check counts only while its question is in effect: one that a suppress-if hides or a disable-if removes refuses
// nothing and warns of nothing.

/// Each shows the message of the first check that fires, and is true then.
bool CheckInconsistentIf(const PAGE_RECORD& page);
bool CheckNoSubmitIf();
/// Shows the warning of each warning-if of the page that fires.
void ShowPageWarnings(const PAGE_RECORD& page);
/// After a question's value changed: shows the message of its first inconsistent-if that fires, and is true then, as
/// the change must not stand; otherwise shows the warning of each of its warning-ifs that fires.
bool CheckChangedQuestion(const CONTROL_RECORD& question);

}  // namespace engine
