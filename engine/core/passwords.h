// The user's and the administrator's setup passwords, and the access level that they grant.
#pragma once

#include "engine/forms/model.h"
#include "platform/contracts/engine_variables.h"
#include "platform/secret_text.h"

namespace engine {

inline constexpr size_t kPasswordAttempts = 3;
/// The passwords come before this in their variable; its other settings follow.
inline constexpr size_t kPasswordsEnd = offsetof(ENGINE_SETUP, Quiet);

enum class AccessLevel : uint32_t { None = 0, User = 1, Administrator = 2 };

/// The level with which setup runs; `None` until it is decided.
AccessLevel GetAccessLevel();
/// Records the level, and tells the platform's forms through "SystemAccess".
void SetSystemAccess(AccessLevel level);

struct InstalledPasswords {
  bool user = false;
  bool administrator = false;
};

/// The first bytes of the cached password variable, else of the stored one; nothing when neither has any. A password
/// field that a variable cut short lacks, even in part, reads as not set.
std::optional<ENGINE_SETUP> ReadPasswordVariable();
InstalledPasswords GetInstalledPasswords();
/// The password variable made whole from a value cut short: the fields that it holds whole keep their passwords, the
/// others are empty, and the other settings come from `defaults`.
ENGINE_SETUP CompletePasswordVariable(Bytes value, Bytes defaults = {});

/// The stored form of a password in a field of `size` bytes: a `PASSWORD_HASH` of the upper-cased text with a fresh
/// salt, the rest zero; read it with `FieldBytes()`. An empty text gives zeros.
SecretText HashPassword(std::u16string_view text, size_t size);
/// Whether a stored field is that of the typed text, in any case: hashed, or in the older encoding.
bool IsStoredPassword(Bytes field, std::u16string_view typed);
/// Whether a field holds a password in the older encoding, which a prompt stores again as a hash once it has matched.
bool IsInOlderForm(Bytes field);

/// The older, reversible form of a password in a field of `size` bytes. Stored passwords in it still match.
SecretText EncodePassword(std::u16string_view text, size_t size);
/// Upper-cases and scrambles a whole field. This hides a password from a glance, and from nothing more.
void EncodePasswordDefault(std::span<char16_t> field);

/// What a password question stores for a text: the hash for the setup and drive passwords, else the text itself.
SecretText StoredPasswordForm(const CONTROL_RECORD& control, std::u16string_view text, size_t size);
/// Whether a password question's stored value is that of the typed text.
bool IsStoredPasswordOf(const CONTROL_RECORD& control, Bytes stored, std::u16string_view typed);

/// Whether the cache holds a password for this question.
bool IsPasswordControlSet(const CONTROL_RECORD& control);

/// Asks for a password until one is right or `attempts` has been counted down to 0.
AccessLevel PromptSetupPassword(size_t& attempts);

}  // namespace engine
