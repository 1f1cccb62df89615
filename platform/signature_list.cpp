#include "platform/signature_list.h"

#include "platform/algorithm.h"

namespace {

constexpr size_t kSmallestList = sizeof(EFI_SIGNATURE_LIST) + sizeof(EFI_GUID) + 1;
constexpr size_t kLargestValue = 0x20000;

constexpr EFI_GUID kSignatureTypes[] = {
    "3BD2A492-96C0-4079-B420-FCF98EF103ED"_guid,  // SHA-256 of an X.509 certificate
    "7076876E-80C2-4EE6-AAD2-28B349A6865B"_guid,  // SHA-384 of one
    "446DBF63-2502-4CDA-BCFA-2465D2B0FE9D"_guid,  // SHA-512 of one
    EFI_CERT_SHA256_GUID,
    EFI_CERT_X509_GUID,
    EFI_CERT_RSA2048_GUID,
    "E2B36190-879B-4A3D-AD8D-F2E7BBA32784"_guid,  // RSA-2048 over SHA-256
    "67F8444F-8743-48F1-A328-1EAAB8736080"_guid,  // RSA-2048 over SHA-1
    "452E8CED-DFFF-4B8C-AE01-5118862E682C"_guid,  // managed externally
};

}  // namespace

std::optional<Bytes> SignatureList::FirstSignature() const {
  if (header.SignatureSize <= sizeof(EFI_GUID)) return std::nullopt;
  return Slice(bytes, sizeof header + header.SignatureHeaderSize + sizeof(EFI_GUID),
               header.SignatureSize - sizeof(EFI_GUID));
}

std::vector<SignatureList> SignatureListsIn(Bytes value) {
  std::vector<SignatureList> lists;
  ByteReader in(value);
  while (const auto header = in.Peek<EFI_SIGNATURE_LIST>()) {
    const size_t offset = in.Position(), size = header->SignatureListSize;
    const auto bytes = size >= kSmallestList && size <= kLargestValue ? in.Take(size) : std::nullopt;
    if (!bytes) break;
    lists.push_back({*header, offset, *bytes});
  }
  return lists;
}

[[nodiscard]] EFI_STATUS ValidateSignatureLists(Bytes value, size_t* signatureCount) {
  if (value.size() > kLargestValue) return EFI_SECURITY_VIOLATION;
  size_t count = 0, end = 0;
  for (const auto& [header, offset, bytes] : SignatureListsIn(value)) {
    if (!Contains(kSignatureTypes, header.SignatureType) || header.SignatureHeaderSize != 0 ||
        header.SignatureSize == 0)
      return EFI_SECURITY_VIOLATION;
    count += AlignUp(bytes.size() - sizeof header, header.SignatureSize) / header.SignatureSize;
    end = offset + bytes.size();
  }
  // A list that is cut short only ends the walk; one that is too small to hold a signature is malformed.
  const auto rest = ReadAt<EFI_SIGNATURE_LIST>(value, end);
  if (rest && rest->SignatureListSize <= value.size() - end) return EFI_SECURITY_VIOLATION;
  if (signatureCount) *signatureCount = count;
  return end != 0 ? EFI_SUCCESS : EFI_SECURITY_VIOLATION;
}
