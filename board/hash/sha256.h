#pragma once

#include "platform/bytes.h"
#include "platform/contracts/platform_hash.h"

namespace board {

/// One digest over all the pieces.
Sha256Digest Sha256Of(std::span<const Bytes> pieces);

}  // namespace board
