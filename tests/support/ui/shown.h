// Reads the view tree as a user reads the screen.
#pragma once

#include <string>
#include <vector>

#include "ui/text_view.h"

namespace host {

/// The texts that are neither hidden nor scrolled out of sight, back to front. Without `under`, of the whole screen.
std::vector<std::u16string> ShownTexts(const ui::CView* under = nullptr);
/// The front-most shown text that is exactly this, or null.
ui::CTextView* FindShownText(std::u16string_view text, const ui::CView* under = nullptr);

ui::kit::PixelPoint MiddleOf(const ui::CView& view);

}  // namespace host
