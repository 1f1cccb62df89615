// The signature lists of which the secure-boot key variables consist.
#pragma once

#include "platform/bytes.h"
#include "platform/uefi/base.h"

inline constexpr EFI_GUID EFI_IMAGE_SECURITY_DATABASE_GUID = "D719B2CB-3D3A-4596-A3BC-DAD00E67656F"_guid;
inline constexpr EFI_GUID EFI_CERT_X509_GUID = "A5C059A1-94E4-4AA7-87B5-AB155C2BF072"_guid;
inline constexpr EFI_GUID EFI_CERT_RSA2048_GUID = "3C5766E8-269C-4E34-AA14-ED776E85B3B6"_guid;
inline constexpr EFI_GUID EFI_CERT_SHA256_GUID = "C1C41626-504C-4092-ACA9-41F936934328"_guid;

struct EFI_SIGNATURE_LIST {
  EFI_GUID SignatureType;
  uint32_t SignatureListSize;
  uint32_t SignatureHeaderSize;
  uint32_t SignatureSize;
};
static_assert(sizeof(EFI_SIGNATURE_LIST) == 28);

/// One list, seen inside the value that holds it.
struct SignatureList {
  EFI_SIGNATURE_LIST header;
  size_t offset;
  Bytes bytes;  ///< With the header.

  /// The first signature without its owner; nothing when it is empty or does not lie inside the list.
  std::optional<Bytes> FirstSignature() const;
};

/// The lists of a value, up to the first whose size is impossible or that runs past the end.
std::vector<SignatureList> SignatureListsIn(Bytes value);

/// `EFI_SECURITY_VIOLATION` unless the value starts with a whole list and all its whole lists are well-formed.
[[nodiscard]] EFI_STATUS ValidateSignatureLists(Bytes value, size_t* signatureCount = nullptr);
