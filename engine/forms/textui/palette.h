#pragma once

#include "engine/core/hooks.h"

namespace engine {

/// The foreground in the low nibble, the background in the high one.
using Attribute = uint8_t;

/// The two halves of an attribute, each in its own nibble.
struct ColorPair {
  Attribute foreground = 0;
  Attribute background = 0;

  constexpr operator Attribute() const { return foreground | background; }  // NOLINT(google-explicit-constructor)
};

/// The board maker's colour scheme, by what each entry is for.
struct Palette {
  explicit Palette(const ColorScheme& s = HookGetColorScheme())
      : remark{s[1], s[0]},
        selectedTab{s[3], s[2]},
        focusedValue{s[5], s[4]},
        value{s[7], s[6]},
        focusedPrompt{s[9], s[8]},
        prompt{s[10], s[6]},
        editField{s[12], s[11]},
        popup{s[13], s[14]} {}

  ColorPair remark, selectedTab, focusedValue, value, focusedPrompt, prompt, editField, popup;
};

}  // namespace engine
