#include "board/flash/capsule.h"

#include <bearssl.h>

#include <array>

#include "board/flash/slot.h"
#include "board/hash/sha256.h"
#include "generated/settings.h"
#include "generated/signing_key.h"
#include "platform/text.h"

namespace board {
namespace {

using Digest = Sha256Digest;

Digest DigestAroundSignature(Bytes file) {
  const Bytes parts[] = {file.first(offsetof(SIGNED_CAPSULE_HEADER, Signature)),
                         file.subspan(sizeof(SIGNED_CAPSULE_HEADER))};
  return Sha256Of(parts);
}

/// The digest that the holder of our key signed.
std::optional<Digest> SignedDigest(Bytes signature) {
  auto modulus = std::to_array(signing_key::kModulus);
  auto exponent = std::to_array(signing_key::kExponent);
  const br_rsa_public_key key{modulus.data(), modulus.size(), exponent.data(), exponent.size()};
  Digest digest;
  const bool wellFormed =
      br_rsa_i31_pkcs1_vrfy(signature.data(), signature.size(), BR_HASH_OID_SHA256, digest.size(), &key, digest.data());
  return wellFormed ? std::optional(digest) : std::nullopt;
}

}  // namespace

std::optional<VerifiedCapsule> VerifyCapsule(Bytes file) {
  const auto header = ReadAt<SIGNED_CAPSULE_HEADER>(file);
  if (!header || !header->Capsule.IsCapsule() || header->Capsule.CapsuleImageSize != file.size()) return std::nullopt;

  const size_t offset = header->Capsule.ImageOffset;
  if (offset < sizeof *header || offset >= file.size() || file.size() - offset > kLargestVolume) return std::nullopt;
  if (AsciiIn(BytesOf(header->Label.Model)) != settings::kModel) return std::nullopt;
  if (SignedDigest(header->Signature) != DigestAroundSignature(file)) return std::nullopt;
  return VerifiedCapsule{header->Label, file.subspan(offset)};
}

}  // namespace board
