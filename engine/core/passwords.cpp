#include "engine/core/passwords.h"

#include "engine/core/hooks.h"
#include "engine/core/password_box.h"
#include "engine/core/password_hash.h"
#include "engine/core/screen/graphics.h"
#include "engine/core/strings.h"
#include "engine/core/var_cache.h"
#include "engine/forms/control_values.h"
#include "engine/forms/ifr_fields.h"
#include "engine/forms/textui/drawing.h"
#include "generated/settings.h"
#include "platform/contracts/milestones.h"
#include "platform/uefi/status_code.h"

namespace engine {
namespace {

constexpr size_t kPasswordLength = std::tuple_size_v<PasswordField>;
constexpr uint32_t kPromptProgressCode = 0x03051006;
constexpr uint32_t kInvalidPasswordCode = 0x03051001;
/// Each check of a password costs this many rounds of HMAC-SHA-256.
constexpr uint16_t kHashRounds = 10000;
constexpr size_t kPasswordFields[] = {offsetof(ENGINE_SETUP, UserPassword),
                                      offsetof(ENGINE_SETUP, AdministratorPassword)};

// An installed password must never encode to a field that starts with zero, nor look like a hash.
static_assert(settings::kPasswordConstant % 2 == 1 && settings::kPasswordConstant >= 0x8000);
static_assert(PASSWORD_HASH::kForm < 0x8000);

AccessLevel gAccessLevel = AccessLevel::None;

bool IsSet(Bytes field) { return std::any_of(field.begin(), field.end(), std::identity()); }

/// The text as it is hashed: upper case, as long as a field of `size` bytes holds.
SecretText HashedText(std::u16string_view text, size_t size) {
  SecretText upper(size / sizeof(char16_t), text);
  WideUpperCase(upper.Field());
  return upper;
}

/// Comparing every byte takes as long whatever differs.
bool SameSecret(Bytes a, Bytes b) {
  uint8_t difference = a.size() == b.size() ? 0 : 1;
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) difference |= a[i] ^ b[i];
  return difference == 0;
}

/// Writes the new form over every field that held the old one, in the store and in the caches.
void StoreAgain(Bytes older, Bytes newer) {
  const auto replace = [older, newer](MutableBytes value) {
    bool replaced = false;
    for (const size_t field : kPasswordFields) {
      const MutableBytes bytes =
          value.size() >= field + older.size() ? value.subspan(field, older.size()) : value.first(0);
      if (!bytes.empty() && SameBytes(bytes, older)) replaced = CopyBytes(bytes, newer) != 0;
    }
    return replaced;
  };
  Buffer stored = ReadSetupVariable(Var::Passwords);
  if (!replace(stored) || EFI_ERROR(StoreSetupVariable(Var::Passwords, stored))) return;
  for (VarCache* cache : {&Caches().current, &Caches().standardDefaults, &Caches().manufacturingDefaults}) {
    if (Var::Passwords < cache->size()) replace((*cache)[Var::Passwords]);
  }
}

bool Admits(Bytes field, const SecretText& typed) {
  if (!IsStoredPassword(field, typed.View())) return false;
  if (IsInOlderForm(field)) {
    const Buffer older = CopyOf(field);
    StoreAgain(older, HashPassword(typed.View(), field.size()).FieldBytes());
  }
  return true;
}

AccessLevel LevelOf(const SecretText& typed) {
  const auto stored = ReadPasswordVariable();
  if (!stored) return AccessLevel::None;
  if (Admits(stored->AdministratorPassword, typed)) return AccessLevel::Administrator;
  if (!Admits(stored->UserPassword, typed)) return AccessLevel::None;
  return IsSet(stored->AdministratorPassword) ? AccessLevel::User : AccessLevel::Administrator;
}

AccessLevel AskUntilRight(size_t& attempts, PasswordLine line, size_t width) {
  SecretText typed(kPasswordLength);
  while (attempts != 0) {
    const EFI_STATUS status = ReadPasswordField(typed, line);
    if (status == EFI_ABORTED) continue;
    if (status == EFI_TIMEOUT) break;
    if (const AccessLevel level = LevelOf(typed); level != AccessLevel::None) return level;
    if (--attempts != 0) ShowPasswordMessage(width, Str::InvalidPassword, line, AwaitEnter::Yes);
  }
  return AccessLevel::None;
}

}  // namespace

AccessLevel GetAccessLevel() { return gAccessLevel; }

void SetSystemAccess(AccessLevel level) {
  gAccessLevel = level;
  // The level holds in memory; the variable only shows it to other drivers.
  if (level != AccessLevel::None) (void)kSystemAccess.WriteAs<uint8_t>(level == AccessLevel::User);
}

std::optional<ENGINE_SETUP> ReadPasswordVariable() {
  Bytes value = CachedVariable(Var::Passwords);
  Buffer stored;
  if (value.size() < sizeof(ENGINE_SETUP)) {
    stored = ReadSetupVariable(Var::Passwords);
    if (stored.size() > value.size()) value = stored;
  }
  if (value.empty()) return std::nullopt;
  return CompletePasswordVariable(value);
}

ENGINE_SETUP CompletePasswordVariable(Bytes value, Bytes defaults) {
  ENGINE_SETUP whole{};
  const MutableBytes bytes = MutableBytesOf(whole);
  CopyBytes(bytes, defaults);
  CopyBytes(bytes, value);
  // What is left of a field can be matched by no text, so the password counts as not set: only the ones that the
  // variable holds whole are asked for.
  for (const size_t field : kPasswordFields) {
    if (value.size() < field + sizeof(PasswordField)) Wipe(bytes.subspan(field, sizeof(PasswordField)));
  }
  return whole;
}

InstalledPasswords GetInstalledPasswords() {
  const ENGINE_SETUP stored = ReadPasswordVariable().value_or(ENGINE_SETUP{});
  return {IsSet(stored.UserPassword), IsSet(stored.AdministratorPassword)};
}

SecretText HashPassword(std::u16string_view text, size_t size) {
  // A field too small for a hash is no field of the setup's, and keeps the older form.
  if (size < sizeof(PASSWORD_HASH)) return EncodePassword(text, size);
  SecretText field(size / sizeof(char16_t));
  if (text.empty()) return field;
  PASSWORD_HASH hash{.Form = PASSWORD_HASH::kForm, .Rounds = kHashRounds};
  FillRandom(hash.Salt);
  DerivePasswordKey(BytesIn(HashedText(text, size).View()), hash.Salt, hash.Rounds, hash.Key);
  CopyBytes(field.MutableFieldBytes(), BytesOf(hash));
  return field;
}

bool IsInOlderForm(Bytes field) { return IsSet(field) && ReadAt<uint16_t>(field).value_or(0) != PASSWORD_HASH::kForm; }

bool IsStoredPassword(Bytes field, std::u16string_view typed) {
  if (!IsSet(field) || typed.empty()) return false;
  if (IsInOlderForm(field)) return SameSecret(field, EncodePassword(typed, field.size()).FieldBytes());
  const auto hash = ReadAt<PASSWORD_HASH>(field);
  if (!hash || hash->Rounds == 0 || IsSet(field.subspan(sizeof(PASSWORD_HASH)))) return false;
  uint8_t key[sizeof hash->Key];
  DerivePasswordKey(BytesIn(HashedText(typed, field.size()).View()), hash->Salt, hash->Rounds, key);
  const bool same = SameSecret(key, hash->Key);
  Wipe(key);
  return same;
}

SecretText EncodePassword(std::u16string_view text, size_t size) {
  SecretText field(size / sizeof(char16_t), text);
  if (!field.Empty())
    InvokeHookWithArgs(kHookTable.password, Hook::EncodePassword, EncodePasswordDefault, field.Field());
  return field;
}

void EncodePasswordDefault(std::span<char16_t> field) {
  WideUpperCase(field);
  for (size_t i = 0; i < field.size(); ++i) field[i] ^= static_cast<char16_t>((i + 1) * settings::kPasswordConstant);
}

SecretText StoredPasswordForm(const CONTROL_RECORD& control, std::u16string_view text, size_t size) {
  return IsEncodedPasswordControl(control) ? HashPassword(text, size) : SecretText(size / sizeof(char16_t), text);
}

bool IsStoredPasswordOf(const CONTROL_RECORD& control, Bytes stored, std::u16string_view typed) {
  if (IsEncodedPasswordControl(control)) return IsStoredPassword(stored, typed);
  return SameBytes(stored, SecretText(stored.size() / sizeof(char16_t), typed).FieldBytes());
}

bool IsPasswordControlSet(const CONTROL_RECORD& control) {
  SecretText stored(IfrGetMaximum(control));
  // A value that cannot be read is taken for no password.
  (void)ReadControlValue(control, stored.MutableFieldBytes());
  return !stored.Empty();
}

AccessLevel PromptSetupPassword(size_t& attempts) {
  SignalGuidEvent(milestone::kPasswordPromptStarted);
  ReportStatusCode(EFI_PROGRESS_CODE, kPromptProgressCode);
  DrainPostKeys();
  auto covered = SaveTextScreen();
  // This takes the logo away, and puts the display into the console's own mode, where the box is centred.
  const Resolution resolution = GetScreenResolution();
  ClearTextScreen();

  const size_t width = std::max(CellsOf(Text(Str::InvalidPassword)), kPasswordLength);
  const PasswordLine line = DrawPasswordBox(Str::EnterPassword, width);
  const AccessLevel level = AskUntilRight(attempts, line, width);
  if (level == AccessLevel::None) {
    SignalGuidEvent(milestone::kPasswordRefused);
    ReportStatusCode(EFI_ERROR_CODE | EFI_ERROR_MAJOR, kInvalidPasswordCode);
    // The message stays on the screen: it is the last thing that a locked machine shows.
    ShowPasswordMessage(width, Str::InvalidPassword, line, AwaitEnter::No);
  } else {
    ClearTextScreen();
    RestoreTextScreen(std::move(covered));
    if (GetScreenResolution() != resolution) SetNearestGraphicsMode(resolution);
    SetSystemAccess(level);
    SignalGuidEvent(level == AccessLevel::User ? milestone::kUserAdmitted : milestone::kAdministratorAdmitted);
  }
  SignalGuidEvent(milestone::kPasswordPromptEnded);
  return level;
}

}  // namespace engine
