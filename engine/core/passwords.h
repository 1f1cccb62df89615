// The user's and the administrator's setup passwords, and the access level that they grant.
#pragma once

#include "engine/forms/model.h"
#include "platform/secret_text.h"
#include "platform/vendor/engine_variables.h"

namespace engine {

inline constexpr size_t kPasswordAttempts = 3;

enum class AccessLevel : uint32_t { None = 0, User = 1, Administrator = 2 };

/// The level with which setup runs; `None` until it is decided.
AccessLevel GetAccessLevel();
/// Records the level, and tells the platform's forms through "SystemAccess".
void SetSystemAccess(AccessLevel level);

struct InstalledPasswords {
  bool user = false;
  bool administrator = false;
};

/// The cached password variable, else the stored one; nothing unless it has the right size.
std::optional<ENGINE_SETUP> ReadPasswordVariable();
InstalledPasswords GetInstalledPasswords();

/// The stored form of a password in a field of `size` bytes: read it with `FieldBytes()`. An empty text gives zeros.
SecretText EncodePassword(std::u16string_view text, size_t size);
/// Upper-cases and scrambles a whole field. This hides a password from a glance, and from nothing more.
void EncodePasswordDefault(std::span<char16_t> field);

/// Whether the cache holds a password for this question.
bool IsPasswordControlSet(const CONTROL_RECORD& control);

/// Asks for a password until one is right or `attempts` has been counted down to 0.
AccessLevel PromptSetupPassword(size_t& attempts);

}  // namespace engine
