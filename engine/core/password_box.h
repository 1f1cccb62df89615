// The box in which POST asks for a password. A board's override protocol may stand in for each operation.
#pragma once

#include "generated/setup_strings.h"
#include "platform/secret_text.h"
#include "platform/uefi/hii.h"

namespace engine {

/// Where a line of the box begins.
struct PasswordLine {
  size_t column = 0;
  size_t row = 0;

  PasswordLine Above() const { return {column, row - 1}; }
  PasswordLine Below() const { return {column, row + 1}; }
};

enum class AwaitEnter : bool { No, Yes };

/// Draws the centred box, and returns its input line. The title is one of the engine's own strings.
PasswordLine DrawPasswordBox(EFI_STRING_ID title, size_t leastWidth);
inline PasswordLine DrawPasswordBox(SetupString title, size_t leastWidth) {
  return DrawPasswordBox(HiiId(title), leastWidth);
}
/// Reads up to the text's capacity. `EFI_ABORTED`, with the text emptied, for Escape.
[[nodiscard]] EFI_STATUS ReadPasswordField(SecretText& text, PasswordLine line);
/// A message that was waited for is cleared afterwards.
void ShowPasswordMessage(size_t width, SetupString message, PasswordLine line, AwaitEnter wait);

/// Lets the POST key handlers see what was typed so far, and drops the rest.
void DrainPostKeys();

}  // namespace engine
