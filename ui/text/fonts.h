// The typefaces that texts are drawn in.
#pragma once

#include "ui/kit/font.h"

namespace ui {

/// Takes over a TrueType file; false when it is none. The first font is the default.
bool AddFont(const EFI_GUID& key, Buffer file);
/// Frees the fonts and their glyphs.
void ReleaseFonts();

/// The default font when there is none of that name; null when there is none at all.
const kit::Font* FindFont(const std::optional<EFI_GUID>& key, int size);

}  // namespace ui
