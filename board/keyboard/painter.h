#pragma once

#include "board/keyboard/layout.h"
#include "platform/images/blt_image.h"

namespace board {

/// Keeps the picture of the on-screen keyboard.
class KeyPainter {
 public:
  /// Starts a picture without keys, and reads the sheet of faces if need be.
  [[nodiscard]] EFI_STATUS Begin(const KeyLayout& layout);
  void DrawKey(const SoftKey& key, bool shifted, bool lit);

  BltImage& Picture() { return picture_; }

 private:
  void DrawFace(const SoftKey& key, char16_t face);

  BltImage picture_;
  /// White on black.
  BltImage faces_;
};

}  // namespace board
