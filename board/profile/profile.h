// Settings profiles: the bytes of a .CMO file, made of the setup driver's cached variables and applied to them.
#pragma once

#include "platform/contracts/profile_callback.h"

namespace board {

/// A profile is applied whole or not at all, and never holds a password.
ProfileResult EFIAPI ProfileCallback(ProfileDirection direction, size_t* size, void** data);

/// Has the setup driver show its profile page. For a question of the board's forms.
[[nodiscard]] EFI_STATUS OpenProfilePage();

}  // namespace board
