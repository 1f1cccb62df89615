#pragma once

#include "platform/variable.h"

/// The TPM driver's state. Setup only copies bytes of it into the settings, so it gives them no names.
struct TPM_INFO_PROTOCOL {
  static constexpr EFI_GUID kGuid = "BB6CBEFF-E072-40D2-A6EB-BAB75BDE87E7"_guid;

  uint8_t State[25];
};

/// The first byte has a bit for each active PCR bank.
inline constexpr Variable kPcrBitmap{u"PCRBitmap", "70FFF0FF-A543-45B9-8BE3-1BDB90412080"_guid};
