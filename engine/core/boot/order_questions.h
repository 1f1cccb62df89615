// Questions whose options exist only at run time, and deleting an option. Give the builders a copy of the template.
#pragma once

#include "engine/core/boot/boot_options.h"
#include "engine/forms/model.h"

namespace engine {

/// One option for each boot option, driver option or device of the current legacy group, then "Disabled".
void BuildBootOrderOptions(CONTROL_RECORD& control, size_t defaultPosition);
void BuildDriverOrderOptions(CONTROL_RECORD& control, size_t defaultPosition);
/// Also moves the question's offset, which counts from the group's first entry, to its place in the variable.
void BuildLegacyGroupOptions(CONTROL_RECORD& control, size_t defaultPosition);

/// One option for each language. The control moves into the engine's package list, which has all of them.
void BuildLanguageOptions(CONTROL_RECORD& control);

/// The name of the option at a position of its list, as a string of `package`.
EFI_STRING_ID GetBootOptionStringId(EFI_HII_HANDLE package, size_t position);
EFI_STRING_ID GetDriverOptionStringId(EFI_HII_HANDLE package, size_t position);

/// Takes the option out of its list and the cached order, and says so in a box. A legacy group is `EFI_UNSUPPORTED`.
[[nodiscard]] EFI_STATUS DeleteBootOption(uint16_t number);
[[nodiscard]] EFI_STATUS DeleteDriverOption(uint16_t number);

}  // namespace engine
