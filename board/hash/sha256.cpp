#include "board/hash/sha256.h"

#include <bearssl.h>

namespace board {

Sha256Digest Sha256Of(std::span<const Bytes> pieces) {
  br_sha256_context hash;
  br_sha256_init(&hash);
  for (const Bytes piece : pieces) {
    if (!piece.empty()) br_sha256_update(&hash, piece.data(), piece.size());
  }
  Sha256Digest digest{};
  br_sha256_out(&hash, digest.data());
  return digest;
}

}  // namespace board
