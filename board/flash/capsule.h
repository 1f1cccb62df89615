// This board's capsules, as tools/capsule.py writes them: a signed label, and then the volume for a slot.
#pragma once

#include "platform/bytes.h"
#include "platform/contracts/firmware_flash.h"

namespace board {

/// Each text ends with a zero.
struct CAPSULE_LABEL {
  char Model[32];
  char MajorVersion[4];
  char MinorVersion[4];
  char Date[12];
};

struct [[gnu::packed]] SIGNED_CAPSULE_HEADER {
  FLASH_CAPSULE_HEADER Capsule;
  uint16_t Reserved;
  CAPSULE_LABEL Label;
  /// RSA-3072, PKCS #1 v1.5, over the SHA-256 of every other byte of the file.
  uint8_t Signature[384];
};
static_assert(offsetof(SIGNED_CAPSULE_HEADER, Label) == 32 && offsetof(SIGNED_CAPSULE_HEADER, Signature) == 84);

struct VerifiedCapsule {
  CAPSULE_LABEL label;
  Bytes volume;
};

/// Nothing unless all of `file` is a capsule for this model, signed with the key that the firmware was built with.
std::optional<VerifiedCapsule> VerifyCapsule(Bytes file);

}  // namespace board
