#include "engine/core/maker/security_state.h"

#include "engine/core/maker/setup_service.h"
#include "engine/core/var_cache.h"
#include "generated/settings.h"
#include "platform/contracts/platform_hash.h"
#include "platform/contracts/setup_layout.h"
#include "platform/contracts/tpm_info.h"
#include "platform/hardware.h"
#include "platform/print.h"
#include "platform/protocol.h"
#include "platform/signature_list.h"
#include "platform/text.h"

namespace engine {
namespace {

constexpr struct {
  Variable key, factoryDefault;
} kKeyVariables[] = {
    {{u"dbx", EFI_IMAGE_SECURITY_DATABASE_GUID}, {u"dbxDefault"}},
    {{u"dbt", EFI_IMAGE_SECURITY_DATABASE_GUID}, {u"dbtDefault"}},
    {{u"dbr", EFI_IMAGE_SECURITY_DATABASE_GUID}, {u"dbrDefault"}},
    {{u"db", EFI_IMAGE_SECURITY_DATABASE_GUID}, {u"dbDefault"}},
    {{u"KEK"}, {u"KEKDefault"}},
    {{u"PK"}, {u"PKDefault"}},
};

constexpr Variable kStateVariables[] = {kSecureVarPresent, {u"SetupMode"}, {u"SecureBoot"},
                                        {u"VendorKeys"},   {u"AuditMode"}, {u"DeployedMode"}};

bool IsKnownDigest(const Sha256Digest& digest) {
  std::string hex;
  for (const uint8_t byte : digest) hex += Format("%02x", byte);
  for (std::string_view known = settings::kKnownCertificateDigests; !known.empty();) {
    if (EqualIgnoringCase(NextField(known, ' '), hex)) return true;
  }
  return false;
}

bool HoldsKnownCertificate(const SignatureList& list) {
  const EFI_GUID& type = list.header.SignatureType;
  const auto certificate = list.FirstSignature();
  auto* platform = Locate<PLATFORM_HASH_PROTOCOL>();
  if (!platform || !certificate || (type != EFI_CERT_X509_GUID && type != EFI_CERT_RSA2048_GUID)) return false;
  const uint8_t* data = certificate->data();
  const size_t size = certificate->size();
  Sha256Digest digest{};
  return !EFI_ERROR(platform->Hash(platform, &PLATFORM_HASH_PROTOCOL::kSha256, 1, &data, &size, digest.data())) &&
         IsKnownDigest(digest);
}

/// Brings the copies that the forms show in line with the variables.
void PublishSecureBootState() {
  for (const Variable& variable : kStateVariables) {
    if (const auto cached = FindCachedVariable(variable.name, variable.guid)) CopyBytes(*cached, variable.Read());
  }
}

struct ByteCopy {
  size_t setupByte, infoByte;
};
constexpr ByteCopy kTpmStateCopies[] = {
    {SetupByte::TpmInfo19, 19}, {SetupByte::TpmInfo3, 3},   {SetupByte::TpmInfo4, 4},   {SetupByte::TpmInfo8, 8},
    {SetupByte::TpmInfo9, 9},   {SetupByte::TpmInfo10, 10}, {SetupByte::TpmInfo11, 11}, {SetupByte::TpmInfo12, 12},
    {SetupByte::TpmInfo13, 13}, {SetupByte::TpmInfo14, 14}, {SetupByte::TpmInfo23, 23}};

// Each group of banks has one byte for each of five bits.
constexpr size_t kBanks = WidthOf(SetupByte::TpmActiveBanks);
static_assert(WidthOf(SetupByte::TpmSupportedBanks) == kBanks);
constexpr size_t kInfoSupportedBanks = 24;
constexpr uint64_t kTpmAccessRegister = 0xFED40000;

// A byte that cannot be cached leaves the page its earlier value.
void SetSetupByte(size_t offset, uint8_t value) { (void)SetVarCacheValue(Var::Setup, offset, BytesOf(value)); }

}  // namespace

std::optional<KeyState> ClassifyKeyVariable(Bytes value, Bytes factoryDefault) {
  if (value.empty()) return KeyState::Missing;
  if (EFI_ERROR(ValidateSignatureLists(value))) return std::nullopt;
  KeyState state = KeyState::Present;
  for (const SignatureList& list : SignatureListsIn(value)) {
    if (HoldsKnownCertificate(list)) return KeyState::KnownCertificate;
    const auto here = Slice(value, list.offset, factoryDefault.size());
    if (here && !here->empty() && SameBytes(*here, factoryDefault))
      state = here->size() == value.size() ? KeyState::Default : KeyState::DefaultAndMore;
  }
  return state;
}

void CheckSecureBootKeys() {
  KeyStates states{};
  for (size_t i = 0; i < states.size(); ++i) {
    const auto state = ClassifyKeyVariable(kKeyVariables[i].key.Read(), kKeyVariables[i].factoryDefault.Read());
    if (!state) return;
    states[i] = *state;
  }
  // The states only show the keys to the forms; they are read again at each start.
  (void)kSecureVarPresent.WriteAs(states);
  PublishSecureBootState();
}

void CopyTpmStateToSetup() {
  const auto probed = ReadAt<uint8_t>(CachedVariable(Var::Setup), SetupByte::TpmProbed);
  const auto* info = Locate<TPM_INFO_PROTOCOL>();
  if (!probed || !info) return;

  for (const auto& [setupByte, infoByte] : kTpmStateCopies) SetSetupByte(setupByte, info->State[infoByte]);
  SetSetupByte(SetupByte::TpmPresence, *probed != 0 && hardware::ReadMemory8(kTpmAccessRegister) == 0xFF);
  const uint8_t active = ReadAt<uint8_t>(kPcrBitmap.Read()).value_or(0);
  for (size_t bank = 0; bank < kBanks; ++bank) {
    const uint8_t supported = info->State[kInfoSupportedBanks] & 1 << bank;
    SetSetupByte(SetupByte::TpmActiveBanks + bank, active & 1 << bank);
    SetSetupByte(SetupByte::TpmSupportedBanks + bank, bank == kBanks - 1 ? supported != 0 : supported);
  }
}

}  // namespace engine
