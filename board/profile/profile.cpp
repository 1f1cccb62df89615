// A profile is a header, and then for each variable its size as 32 bits and its value.
#include "board/profile/profile.h"

#include "generated/settings.h"
#include "platform/contracts/board_variables.h"
#include "platform/contracts/engine_variables.h"
#include "platform/contracts/fan_variables.h"
#include "platform/contracts/setup_services.h"
#include "platform/contracts/tuning_settings.h"
#include "platform/hardware.h"
#include "platform/protocol.h"
#include "platform/text.h"

namespace board {
namespace {

struct PROFILE_HEADER {
  uint32_t Crc32;  ///< Of all that follows.
  char Signature[8];
  char Model[32];
  uint32_t CpuFamily;
};
static_assert(sizeof(PROFILE_HEADER) == 48);

constexpr std::string_view kSignature = "NORVCMO1";

/// Not the passwords, and not the boot order, whose numbers mean nothing on another machine.
constexpr Variable kProfileVariables[] = {kSetupVariable, kOcSettings, kAiron, kNetworkStackVar, kTimeout};

uint32_t CpuFamily() {
  constexpr uint32_t kVersionLeaf = 1, kExtendedFamily = 0xF;
  const uint32_t version = hardware::Cpuid(kVersionLeaf).eax;
  const uint32_t base = version >> 8 & 0xF;
  return base == kExtendedFamily ? base + (version >> 20 & 0xFF) : base;
}

uint32_t ChecksumOf(Bytes profile) {
  const Bytes covered = profile.subspan(sizeof(PROFILE_HEADER::Crc32));
  uint32_t crc = 0;
  gBS->CalculateCrc32(covered.data(), covered.size(), &crc);
  return crc;
}

/// Empty for a variable that setup does not have.
MutableBytes CachedValue(const SETUP_SERVICE_PROTOCOL& setup, const Variable& variable) {
  void* value = nullptr;
  size_t size = 0;
  const EFI_STATUS status = setup.FindCachedVariable(variable.name, &variable.guid, &value, &size);
  return EFI_ERROR(status) || !value ? MutableBytes() : MutableBytesAt(value, size);
}

Buffer MakeProfile(const SETUP_SERVICE_PROTOCOL& setup) {
  PROFILE_HEADER header{.CpuFamily = CpuFamily()};
  kSignature.copy(header.Signature, sizeof header.Signature);
  settings::kModel.copy(header.Model, sizeof header.Model);

  ByteWriter profile;
  profile.Write(header);
  for (const Variable& variable : kProfileVariables) {
    const Bytes value = CachedValue(setup, variable);
    profile.U32(value.size()).Append(value);
  }
  profile.Patch(offsetof(PROFILE_HEADER, Crc32), ChecksumOf(profile.View()));
  return CopyOf(profile.View());
}

ProfileResult ApplyProfile(const SETUP_SERVICE_PROTOCOL& setup, Bytes profile) {
  ByteReader in(profile);
  const auto header = in.Read<PROFILE_HEADER>();
  if (!header || AsciiIn(BytesOf(header->Signature)) != kSignature || header->Crc32 != ChecksumOf(profile))
    return ProfileResult::Damaged;
  if (AsciiIn(BytesOf(header->Model)) != settings::kModel) return ProfileResult::OtherPlatform;
  if (header->CpuFamily != CpuFamily()) return ProfileResult::OtherCpuFamily;

  std::vector<std::pair<MutableBytes, Bytes>> copies;
  for (const Variable& variable : kProfileVariables) {
    const MutableBytes cached = CachedValue(setup, variable);
    // A variable of another size comes from a firmware that lays its settings out differently.
    const auto value = in.U32() == cached.size() ? in.Take(cached.size()) : std::nullopt;
    if (!value) return ProfileResult::OtherPlatform;
    copies.emplace_back(cached, *value);
  }
  for (const auto& [cached, value] : copies) CopyBytes(cached, value);
  return ProfileResult::Done;
}

}  // namespace

ProfileResult EFIAPI ProfileCallback(ProfileDirection direction, size_t* size, void** data) {
  const auto* setup = Locate<SETUP_SERVICE_PROTOCOL>();
  if (!setup || !size || !data) return ProfileResult::Failed;
  if (direction == ProfileDirection::Load) return ApplyProfile(*setup, BytesAt(*data, *size));

  Buffer profile = MakeProfile(*setup);
  *size = profile.size();
  *data = profile.Release();
  return *data ? ProfileResult::Done : ProfileResult::Failed;
}

[[nodiscard]] EFI_STATUS OpenProfilePage() {
  const auto* setup = Locate<SETUP_SERVICE_PROTOCOL>();
  return setup ? setup->RunProfilePage(ProfileCallback) : EFI_NOT_READY;
}

}  // namespace board
