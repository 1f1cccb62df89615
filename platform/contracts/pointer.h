// The platform's one pointer, made of all the mice and tablets that are attached. It is there even when none is.
#pragma once

#include "platform/uefi/base.h"

/// One at a time. There is a `None` between two notches of the wheel, and before a double click.
enum class PointerButton : uint32_t { None = 0, Second = 1, DoubleClick = 4, Primary = 6, WheelUp = 7, WheelDown = 10 };

enum class PointerMode : uint32_t { Graphics = 3 };
enum class PointerActivity : uint32_t { Suspended = 0, Normal = 2 };

struct POINTER_PROTOCOL {
  static constexpr EFI_GUID kGuid = "C7A7030C-C3D8-45EE-BED9-5D9E76762953"_guid;
  using Command = EFI_STATUS(EFIAPI*)(POINTER_PROTOCOL*);

  uint8_t Started;
  /// Takes in what the devices have reported; the position and the button change only here.
  Command Update;
  /// In screen pixels, `right` and `bottom` excluded. Puts the pointer in the middle.
  EFI_STATUS(EFIAPI* SetRange)(POINTER_PROTOCOL*, int32_t left, int32_t top, int32_t right, int32_t bottom);
  Command Start;
  /// Before another program gets the screen.
  Command Hide;
  void* Reserved5;
  EFI_STATUS(EFIAPI* GetPosition)(POINTER_PROTOCOL*, int32_t* x, int32_t* y, int32_t* z);
  void* Reserved7;
  EFI_STATUS(EFIAPI* SetMode)(POINTER_PROTOCOL*, PointerMode);
  EFI_STATUS(EFIAPI* GetButtonState)(POINTER_PROTOCOL*, PointerButton*);
  void* Reserved10[2];
  /// Lets go of the devices until the next `SetMode` or `Start`.
  Command Stop;
  void* Reserved13[3];
  EFI_STATUS(EFIAPI* SetActivity)(POINTER_PROTOCOL*, PointerActivity);
  void* Reserved17[2];
  /// Whether the user is moving it just now.
  bool(EFIAPI* IsBusy)(POINTER_PROTOCOL*);
  /// Once in each turn of the main loop: the time to look for devices that were plugged in.
  Command OnTurn;
};
static_assert(sizeof(POINTER_PROTOCOL) == 21 * sizeof(void*));
