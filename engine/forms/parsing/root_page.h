// The root page: one link to each formset, and to each tab of the main one.
#pragma once

#include "engine/forms/model.h"

namespace engine {

/// Gives a link a REF opcode of its own that carries these strings.
void GiveLinkOpcode(CONTROL_RECORD& link, EFI_STRING_ID prompt, EFI_STRING_ID help);

/// Appends a spacer and a link to `target`. The link has no opcode.
CONTROL_RECORD& AddRootLink(const PAGE_RECORD& target);

/// Takes out the links that were added for a handle's pages.
void RemoveRootLinks(EFI_HII_HANDLE handle);

}  // namespace engine
