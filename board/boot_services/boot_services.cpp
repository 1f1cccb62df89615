#include "board/boot_services/boot_services.h"

#include "board/device_models.h"
#include "board/hash/sha256.h"
#include "platform/contracts/boot_observers.h"
#include "platform/contracts/platform_register.h"
#include "platform/contracts/platform_requests.h"
#include "platform/contracts/tpm_info.h"
#include "platform/debug.h"
#include "platform/protocol.h"

namespace board {
namespace {

constexpr uint8_t kPlatformKind = 1;
/// The name of a folder under \EFI whose boot manager is to be started once, in place of the next boot option.
constexpr Variable kBootRedirect{u"BootRedirect", kDeviceModelGuid};

[[nodiscard]] EFI_STATUS Hash(PLATFORM_HASH_PROTOCOL*, const EFI_GUID* algorithm, size_t count,
                              const uint8_t* const* pieces, const size_t* sizes, uint8_t* digest) {
  if (*algorithm != PLATFORM_HASH_PROTOCOL::kSha256) return EFI_UNSUPPORTED;
  std::vector<Bytes> message;
  for (size_t i = 0; i < count; ++i) message.emplace_back(pieces[i], sizes[i]);
  CopyBytes({digest, sizeof(Sha256Digest)}, Sha256Of(message));
  return EFI_SUCCESS;
}

[[nodiscard]] EFI_STATUS ReadRegister(PLATFORM_REGISTER_PROTOCOL*, uint16_t index, uint8_t* value) {
  if (index != PLATFORM_REGISTER_PROTOCOL::kPlatformType) return EFI_UNSUPPORTED;
  *value = kPlatformKind;
  return EFI_SUCCESS;
}

[[nodiscard]] EFI_STATUS LogImageStart() {
  DebugPrint("board: an image starts\n");
  return EFI_SUCCESS;
}

[[nodiscard]] EFI_STATUS LogImageReturn() {
  DebugPrint("board: the image has returned\n");
  return EFI_SUCCESS;
}

/// The board has no legacy region, so it places nothing.
[[nodiscard]] EFI_STATUS PlaceTable(const void*, size_t, size_t length, TABLE_PLACEMENT* placement) {
  DebugPrint("board: offered a table entry of %d bytes\n", length);
  if (placement) *placement = {};
  return EFI_UNSUPPORTED;
}

/// A user who enters setup has other plans.
[[nodiscard]] EFI_STATUS CancelRedirect() { return kBootRedirect.Exists() ? kBootRedirect.Delete() : EFI_SUCCESS; }
uint8_t TakeRedirect() { return !EFI_ERROR(kBootRedirect.Delete()); }

[[nodiscard]] EFI_STATUS GetRedirect(BOOT_REDIRECT_RECORD* record) {
  const Buffer folder = kBootRedirect.Read();
  *record = {.Requested = !folder.empty()};
  CopyBytes(MutableBytesOf(*record).subspan(offsetof(BOOT_REDIRECT_RECORD, Directory)), folder);
  return EFI_SUCCESS;
}

template <typename... Protocols>
[[nodiscard]] EFI_STATUS InstallForGood(const Protocols&... protocols) {
  EFI_HANDLE handle = nullptr;
  EFI_STATUS status = EFI_SUCCESS;
  const auto install = [&]<typename Protocol>(const Protocol& protocol) {
    static Protocol instance = protocol;
    return !EFI_ERROR(status = InstallProtocol(instance, &handle));
  };
  (install(protocols) && ...);
  return status;
}

}  // namespace

EFI_STATUS InstallBootServices() {
  // An operating system can make a variable of this name, but only one that it can see itself.
  Buffer skip;
  uint32_t attributes = 0;
  const bool skipsPrompt = !EFI_ERROR(kSkipPostPassword.Read(skip, &attributes)) &&
                           attributes == kSkipPostPassword.attributes && NumberIn(skip) == 1;

  return InstallForGood(
      PLATFORM_DATA_PROTOCOL{.Policy = &kSkipPostPassword, .AskPostPassword = !skipsPrompt}, RESET_REQUEST_PROTOCOL{},
      PLATFORM_HASH_PROTOCOL{.Hash = Exported<Hash>}, PLATFORM_REGISTER_PROTOCOL{.Read = Exported<ReadRegister>},
      TPM_INFO_PROTOCOL{},  // The board has no TPM.
      IMAGE_NOTIFY_PROTOCOL{Exported<LogImageStart>, Exported<LogImageReturn>},
      TABLE_COPY_PROTOCOL{.Place = Exported<PlaceTable>},
      BOOT_REDIRECT_PROTOCOL{nullptr, Exported<CancelRedirect>, Exported<TakeRedirect>, Exported<GetRedirect>});
}

}  // namespace board
