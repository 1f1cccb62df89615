// Stands in for a boot loader, and logs what one check of a setup password costs on this machine, beside the digest
// of a mebibyte.
#include "board/hash/sha256.h"
#include "engine/core/passwords.h"
#include "platform/debug.h"
#include "platform/entry.h"
#include "platform/hardware.h"
#include "platform/protocol.h"
#include "platform/uefi/rng.h"

namespace {

constexpr uint64_t kCalibrationUs = 200'000;

/// Microseconds of the best of three runs.
template <typename Work>
uint64_t BestOfThree(uint64_t ticksPerUs, Work work) {
  uint64_t best = UINT64_MAX;
  for (int run = 0; run < 3; ++run) {
    const uint64_t start = hardware::ReadTsc();
    work();
    best = std::min(best, (hardware::ReadTsc() - start) / ticksPerUs);
  }
  return best;
}

}  // namespace

EFI_STATUS ImageMain() {
  const uint64_t start = hardware::ReadTsc();
  gBS->Stall(kCalibrationUs);
  const uint64_t ticksPerUs = std::max<uint64_t>((hardware::ReadTsc() - start) / kCalibrationUs, 1);

  const SecretText field = engine::HashPassword(u"Secret1", sizeof(PasswordField));
  bool admitted = true;
  const uint64_t check =
      BestOfThree(ticksPerUs, [&] { admitted = admitted && engine::IsStoredPassword(field.FieldBytes(), u"SECRET1"); });
  const std::vector<uint8_t> mebibyte(1 << 20, 0x5A);
  const Bytes pieces[] = {mebibyte};
  const uint64_t digest = BestOfThree(ticksPerUs, [&] { board::Sha256Of(pieces); });
  DebugPrint("password check: %u us (%a), sha-256 of 1 MiB: %u us, random numbers: %a\n", check,
             admitted ? "admitted" : "refused", digest, Locate<EFI_RNG_PROTOCOL>() ? "platform" : "time-stamp counter");
  for (;;) asm volatile("hlt");
}
