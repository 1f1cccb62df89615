#pragma once

namespace host {

/// The host's system font draws every glyph as a block, twice as wide from the CJK ranges on.
constexpr bool IsWideGlyph(char16_t character) { return character >= 0x2E80; }

}  // namespace host
