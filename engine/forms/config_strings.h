// Reaching a driver's storage through HII configuration strings.
#pragma once

#include "engine/forms/model.h"

namespace engine {

/// "GUID=...&NAME=...&PATH=..."; nothing when the variable's owner has no device path.
std::optional<std::u16string> BuildConfigHeader(const VARIABLE_RECORD& record);

/// Asks the owner for a range of its storage. `value` gets exactly `width` bytes: each block of the answer at its own
/// offset, and where no block answers, what `value` held there before (zeros beyond it).
[[nodiscard]] EFI_STATUS ExtractVariableConfig(VariableIndex index, size_t offset, size_t width, Buffer& value);

/// Hands the owner its whole storage.
[[nodiscard]] EFI_STATUS RouteVariableConfig(VariableIndex index, Bytes value);

/// Routes a string that is already complete.
[[nodiscard]] EFI_STATUS RouteConfigString(const std::u16string& configuration, EFI_HII_HANDLE owner,
                                           VariableIndex variable);

/// "OFFSET=0&WIDTH=...&VALUE=..." for a whole buffer storage that holds `data`.
[[nodiscard]] EFI_STATUS BuildConfigResponse(const VARIABLE_RECORD& record, Bytes data, std::u16string& blocks);

/// Writes each OFFSET, WIDTH and VALUE block of a text into `data`. After a failure `data` may be half written.
[[nodiscard]] EFI_STATUS ApplyConfigValue(MutableBytes data, std::u16string_view text);

/// Fills `value`, the range of the storage from `offset` on, from a driver's answer to a request for it. The bytes
/// of a buffer storage that no block of the answer holds are left as they are.
[[nodiscard]] EFI_STATUS ParseConfigResponse(const VARIABLE_RECORD& record, std::u16string_view response, size_t offset,
                                             MutableBytes value);

}  // namespace engine
