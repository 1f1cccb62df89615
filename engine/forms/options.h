// The choices of one-of, ordered-list and checkbox questions.
#pragma once

#include "engine/forms/ifr_fields.h"

namespace engine {

struct IfrOption {
  EFI_STRING_ID text = 0;
  uint64_t value = 0;
  bool isDefault = false;
};

struct IfrOptions {
  EFI_HII_HANDLE handle = nullptr;  ///< Of the texts.
  std::vector<IfrOption> list;
};

/// The options that are not suppressed now. A checkbox offers the engine's own "Disabled" and "Enabled".
IfrOptions IfrGetOptions(const CONTROL_RECORD& control);

/// The elements of an ordered list, by its first option that is not suppressed.
ElementInfo IfrGetElementInfo(const CONTROL_RECORD& control);

}  // namespace engine
