#pragma once

#include <array>

#include "platform/bytes.h"

namespace update {

/// MD5 of RFC 1321. It is here because CHAP needs it, and is fit for nothing else.
std::array<uint8_t, 16> Md5Digest(Bytes message);

}  // namespace update
