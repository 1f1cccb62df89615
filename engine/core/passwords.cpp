#include "engine/core/passwords.h"

#include "engine/core/hooks.h"
#include "engine/core/password_box.h"
#include "engine/core/screen/graphics.h"
#include "engine/core/strings.h"
#include "engine/core/var_cache.h"
#include "engine/forms/control_values.h"
#include "engine/forms/controls/drawing.h"
#include "engine/forms/ifr_fields.h"
#include "generated/settings.h"
#include "platform/uefi/status_code.h"
#include "platform/vendor/milestones.h"

namespace engine {
namespace {

constexpr size_t kPasswordLength = std::tuple_size_v<PasswordField>;
constexpr uint32_t kPromptProgressCode = 0x03051006;
constexpr uint32_t kInvalidPasswordCode = 0x03051001;

// An installed password must never encode to a field that starts with zero.
static_assert(settings::kPasswordConstant % 2 == 1 && settings::kPasswordConstant >= 0x8000);

AccessLevel gAccessLevel = AccessLevel::None;

bool IsSet(Bytes field) { return std::any_of(field.begin(), field.end(), std::identity()); }

AccessLevel LevelOf(SecretText& typed) {
  const auto stored = ReadPasswordVariable();
  if (!stored) return AccessLevel::None;
  const SecretText encoded = EncodePassword(typed.View(), sizeof(PasswordField));
  WideUpperCase(typed.Field());
  const auto opens = [&](Bytes field) {
    return IsSet(field) && (SameBytes(field, encoded.FieldBytes()) || SameBytes(field, typed.FieldBytes()));
  };
  if (opens(stored->AdministratorPassword)) return AccessLevel::Administrator;
  if (!opens(stored->UserPassword)) return AccessLevel::None;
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
  if (level != AccessLevel::None) kSystemAccess.WriteAs<uint8_t>(level == AccessLevel::User);
}

std::optional<ENGINE_SETUP> ReadPasswordVariable() {
  if (const Bytes cached = CachedVariable(Var::Passwords); cached.size() == sizeof(ENGINE_SETUP))
    return ReadAt<ENGINE_SETUP>(cached);
  const Buffer stored = ReadSetupVariable(Var::Passwords);
  return stored.size() == sizeof(ENGINE_SETUP) ? ReadAt<ENGINE_SETUP>(stored) : std::nullopt;
}

InstalledPasswords GetInstalledPasswords() {
  const ENGINE_SETUP stored = ReadPasswordVariable().value_or(ENGINE_SETUP{});
  return {IsSet(stored.UserPassword), IsSet(stored.AdministratorPassword)};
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

bool IsPasswordControlSet(const CONTROL_RECORD& control) {
  SecretText stored(IfrGetMaximum(control.question));
  ReadControlValue(control, stored.MutableFieldBytes());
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
