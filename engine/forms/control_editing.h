// Tailoring a control, usually a copy of a list's template, to one element. Each change gives the control opcodes of
// its own, so the template and the package stay as they are. False, with nothing changed, when memory is out.
#pragma once

#include "engine/forms/options.h"

namespace engine {

/// Sets the string in the record and in its opcode.
bool SetControlPrompt(CONTROL_RECORD& control, EFI_STRING_ID prompt);
bool SetControlHelp(CONTROL_RECORD& control, EFI_STRING_ID help);

bool SetControlVarOffset(CONTROL_RECORD& control, uint16_t offset);

/// Sets the value that the control's special condition compares with.
bool SetSpecialControlValue(CONTROL_RECORD& control, uint16_t value);

/// Replaces all that the question's scope holds by these 16-bit options.
bool ExpandControlOpcodes(CONTROL_RECORD& control, std::span<const IfrOption> options);

}  // namespace engine
