// How the platform makes and applies the bytes of a settings profile for the profile page.
#pragma once

#include "platform/uefi/base.h"

enum class ProfileDirection : uint64_t { Load = 0, Save = 1 };

enum class ProfileResult : int64_t { Done = 0, Damaged = -1, OtherPlatform = -2, OtherCpuFamily = -3, Failed = -4 };

/// To save, it hands back a pool block for the caller to free. To load, it is given the file's bytes.
using PROFILE_CALLBACK = ProfileResult(EFIAPI*)(ProfileDirection direction, size_t* size, void** data);
