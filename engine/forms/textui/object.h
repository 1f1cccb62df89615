#pragma once

#include "engine/forms/textui/input_event.h"

namespace engine {

/// The root of the text-mode classes: something that draws itself and may take input.
class Object {
 public:
  Object() = default;
  Object(const Object&) = delete;
  virtual ~Object() = default;

  /// Draws into the active text screen and marks the rows; flushing is the caller's business.
  [[nodiscard]] virtual EFI_STATUS Draw() { return EFI_SUCCESS; }
  /// `EFI_UNSUPPORTED` means that the input was not taken, and may be offered elsewhere.
  [[nodiscard]] virtual EFI_STATUS HandleAction(const Input&) { return EFI_UNSUPPORTED; }
};

}  // namespace engine
