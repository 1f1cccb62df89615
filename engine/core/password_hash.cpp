#include "engine/core/password_hash.h"

#include <bearssl.h>

#include "platform/hardware.h"
#include "platform/memory.h"
#include "platform/protocol.h"
#include "platform/uefi/rng.h"

namespace engine {
namespace {

using Block = std::array<uint8_t, br_sha256_SIZE>;

void Mac(const br_hmac_key_context& key, std::initializer_list<Bytes> pieces, Block& out) {
  br_hmac_context mac;
  const OnExit wipe([&mac] { Wipe(MutableBytesOf(mac)); });
  br_hmac_init(&mac, &key, 0);
  for (const Bytes piece : pieces) br_hmac_update(&mac, piece.data(), piece.size());
  br_hmac_out(&mac, out.data());
}

bool FromPlatform(MutableBytes bytes) {
  auto* rng = Locate<EFI_RNG_PROTOCOL>();
  return rng && !EFI_ERROR(rng->GetRNG(rng, nullptr, bytes.size(), bytes.data()));
}

void FromTimeStampCounter(MutableBytes bytes) {
  static uint64_t count = 0;
  for (size_t done = 0; done < bytes.size(); done += br_sha256_SIZE) {
    struct {
      uint64_t before;
      EFI_TIME time;
      uint64_t count, after;
    } sample{.before = hardware::ReadTsc()};
    gRT->GetTime(&sample.time, nullptr);
    sample.count = ++count;
    sample.after = hardware::ReadTsc();
    Block digest{};
    br_sha256_context hash;
    br_sha256_init(&hash);
    br_sha256_update(&hash, &sample, sizeof sample);
    br_sha256_out(&hash, digest.data());
    CopyBytes(bytes.subspan(done), digest);
  }
}

}  // namespace

void DerivePasswordKey(Bytes password, Bytes salt, uint32_t rounds, MutableBytes key) {
  constexpr uint8_t kFirstBlock[] = {0, 0, 0, 1};
  br_hmac_key_context secret;
  Block chained{}, sum{};
  const OnExit wipe([&] {
    Wipe(MutableBytesOf(secret));
    Wipe(chained);
    Wipe(sum);
  });
  br_hmac_key_init(&secret, &br_sha256_vtable, password.data(), password.size());
  Mac(secret, {salt, kFirstBlock}, chained);
  sum = chained;
  for (uint32_t round = 1; round < rounds; ++round) {
    Mac(secret, {chained}, chained);
    for (size_t i = 0; i < sum.size(); ++i) sum[i] ^= chained[i];
  }
  std::fill(key.begin(), key.end(), 0);
  CopyBytes(key, sum);
}

void FillRandom(MutableBytes bytes) {
  if (!FromPlatform(bytes)) FromTimeStampCounter(bytes);
}

}  // namespace engine
