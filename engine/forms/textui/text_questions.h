// The questions whose value is a text, typed in a popup.
#pragma once

#include "engine/forms/textui/prompt_controls.h"
#include "generated/setup_strings.h"
#include "platform/secret_text.h"

namespace engine {

class StringCtrl : public ValueControl {
 public:
  using ValueControl::ValueControl;

  int GetControlHeight(const Area& frame) override;

 private:
  void Paint() override;
  [[nodiscard]] EFI_STATUS OnInput(const Input& input) override;
};

/// Shows its prompt alone. Selecting it asks for the current password, the new one and its confirmation.
class PasswordCtrl : public LabelCtrl {
 public:
  using LabelCtrl::LabelCtrl;

 private:
  [[nodiscard]] EFI_STATUS Activate() override;

  bool IsDrivePassword() const { return record_.variable == Var::DriveSecurity; }
  bool IsSet() const;
  bool IsCurrentPassword(const SecretText& typed) const;
  /// Nothing when the user cancels.
  std::optional<SecretText> Ask(SetupString title) const;
  /// Nothing when the user cancels, or after a message about what was wrong.
  std::optional<SecretText> AskNewPassword() const;
  void Store(const SecretText& password);
};

}  // namespace engine
