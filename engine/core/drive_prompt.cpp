#include "engine/core/drive_prompt.h"

#include "engine/core/password_box.h"
#include "engine/core/screen/text_metrics.h"
#include "engine/core/screen/text_screen.h"
#include "engine/core/strings.h"
#include "platform/contracts/milestones.h"
#include "platform/uefi/status_code.h"

namespace engine {
namespace {

constexpr size_t kUserAttempts = 3;
/// After so many a drive refuses every password until it is powered off.
constexpr size_t kAllAttempts = 5;
constexpr uint32_t kDriveLockedCode = 0x03051004;

class UnlockDialogue {
 public:
  explicit UnlockDialogue(DRIVE_SECURITY_ENTRY& drive) : drive_(drive) {}

  void Run() {
    OpenBox(Str::EscapeForMasterPassword);
    if (Ask(DrivePassword::User) != Outcome::GaveUp) return;
    if (!(drive_.PasswordFlags() & DRIVE_SECURITY_PROTOCOL::kMasterUsable)) return;
    OpenBox(Str::EnterMasterPassword);
    if (Ask(DrivePassword::Master) != Outcome::GaveUp) return;
    EndWith(Str::DriveIsLocked);
    ReportStatusCode(EFI_ERROR_CODE | EFI_ERROR_MAJOR, kDriveLockedCode);
  }

 private:
  enum class Outcome { Unlocked, Expired, GaveUp };

  /// Wide enough for the input field and for `longestLine`.
  void OpenBox(SetupString longestLine) {
    ClearTextScreen();
    width_ = std::max(CellsOf(Text(longestLine)), kDrivePasswordLength);
    line_ = DrawPasswordBox(drive_.displayName, width_);
  }

  void EndWith(SetupString message) {
    OpenBox(message);
    ShowPasswordMessage(width_, message, line_, AwaitEnter::Yes);
  }

  Outcome Ask(DrivePassword kind) {
    const bool user = kind == DrivePassword::User;
    SecretText typed(kDrivePasswordLength);
    while (attempts_ < (user ? kUserAttempts : kAllAttempts)) {
      if (drive_.Status() & DRIVE_SECURITY_PROTOCOL::kCountExpired) {
        EndWith(Str::PowerOffToUnlock);
        return Outcome::Expired;
      }
      ShowPasswordMessage(width_, user ? Str::EnterUserPassword : Str::EnterMasterPassword, line_.Above(),
                          AwaitEnter::No);
      if (user) ShowPasswordMessage(width_, Str::EscapeForMasterPassword, line_.Below(), AwaitEnter::No);
      if (EFI_ERROR(ReadPasswordField(typed, line_))) break;
      WideUpperCase(typed.Field());  // As setup did when the password was set.
      if (!EFI_ERROR(UnlockDrive(typed.View(), drive_, kind))) return Outcome::Unlocked;
      if (++attempts_ < kAllAttempts) ShowPasswordMessage(width_, Str::InvalidPassword, line_, AwaitEnter::Yes);
    }
    return Outcome::GaveUp;
  }

  DRIVE_SECURITY_ENTRY& drive_;
  PasswordLine line_;
  size_t width_ = 0;
  size_t attempts_ = 0;
};

}  // namespace

void PromptDriveUnlock(DRIVE_SECURITY_ENTRY& drive) {
  DrainPostKeys();
  SignalGuidEvent(kDrivePromptStarted);
  auto postMessages = SaveTextScreen();
  UnlockDialogue(drive).Run();
  SignalGuidEvent(kDrivePromptEnded);
  ClearTextScreen();
  RestoreTextScreen(std::move(postMessages));
}

}  // namespace engine
