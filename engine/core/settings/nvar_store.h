// The NVAR format, in which "StdDefaults" and "MfgDefaults" hold whole variable stores: records from the start of the
// image, and a table of GUIDs that grows from its end.
#pragma once

#include "platform/bytes.h"
#include "platform/uefi/base.h"

namespace engine {

/// The newest valid version of a variable, as a view into the store.
std::optional<Bytes> NvarGetVariable(Bytes store, std::u16string_view name, const EFI_GUID& guid);

}  // namespace engine
