#pragma once

#include "platform/bytes.h"
#include "platform/vendor/platform_hash.h"

/// SHA-256 of FIPS 180-4.
class Sha256 {
 public:
  Sha256& Add(Bytes bytes);
  /// Ends the message; nothing may be added afterwards.
  Sha256Digest Finish();

 private:
  void Compress();

  std::array<uint32_t, 8> state_{0x6A09E667, 0xBB67AE85, 0x3C6EF372, 0xA54FF53A,
                                 0x510E527F, 0x9B05688C, 0x1F83D9AB, 0x5BE0CD19};
  std::array<uint8_t, 64> block_{};
  uint64_t length_ = 0;
};
