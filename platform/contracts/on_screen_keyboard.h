// The platform's keyboard for machines that have only a pointer. It reads the pointer and draws through the two
// protocols that its user hands it, and its keys arrive as those of the console.
#pragma once

#include "platform/contracts/pointer.h"
#include "platform/uefi/graphics.h"

enum class KeyboardInputMode : uint32_t { Reset = 0, Numeric = 1, Full = 3 };

struct ON_SCREEN_KEYBOARD_PROTOCOL {
  static constexpr EFI_GUID kGuid = "96FD60F3-0BC8-4A11-84F1-2EB1CB5BA5A3"_guid;
  using Self = ON_SCREEN_KEYBOARD_PROTOCOL;
  using Command = EFI_STATUS(EFIAPI*)(Self*);

  /// Once the pointer and the graphics output have been handed over.
  Command Initialize;
  void* Reserved1[2];
  Command Show;
  /// Clears its area with a `Blt` of a null buffer.
  Command Hide;
  void* Reserved5[2];
  EFI_STATUS(EFIAPI* SetInputMode)(Self*, KeyboardInputMode);
  EFI_STATUS(EFIAPI* GetSize)(Self*, uint32_t* width, uint32_t* height);
  /// The top left corner, row first.
  EFI_STATUS(EFIAPI* SetPosition)(Self*, uint32_t reserved, uint32_t y, uint32_t x);
  EFI_STATUS(EFIAPI* GetPosition)(Self*, uint32_t reserved, uint32_t* y, uint32_t* x);
  /// Null takes the pointer away.
  EFI_STATUS(EFIAPI* SetPointerProtocol)(Self*, POINTER_PROTOCOL*);
  uint8_t Visible;
  Command Close;
  EFI_STATUS(EFIAPI* SetGraphicsOutput)(Self*, EFI_GRAPHICS_OUTPUT_PROTOCOL*, bool enable);
  void* Reserved15;
  /// Fills the caller's buffer with width x height pixels.
  EFI_STATUS(EFIAPI* GetPixels)(Self*, EFI_GRAPHICS_OUTPUT_BLT_PIXEL** buffer);
};
static_assert(offsetof(ON_SCREEN_KEYBOARD_PROTOCOL, GetPixels) == 16 * sizeof(void*));
