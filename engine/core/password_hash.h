// The slow, salted hash under the stored passwords, and the salt's randomness.
#pragma once

#include "platform/bytes.h"

namespace engine {

/// PBKDF2 with HMAC-SHA-256 (RFC 8018): the first `key.size()` bytes, at most 32, of its first block.
void DerivePasswordKey(Bytes password, Bytes salt, uint32_t rounds, MutableBytes key);

/// From the platform's random number generator where there is one; else the SHA-256 of the time-stamp counter, the
/// clock and a count, read afresh for every 32 bytes. The counter's low bits, read around calls of varying length, are
/// what nobody can foretell there.
void FillRandom(MutableBytes bytes);

}  // namespace engine
