// The look of setup: every style table and every picture takes its colours and sizes from here. The image tool reads
// the colours by name, so each stays on a line of its own.
#pragma once

#include "platform/uefi/base.h"

namespace ui::theme {

using Color = uint32_t;  ///< ARGB.

/// To a control 0 means "keep the colour that you have", so this is the way to say "none".
inline constexpr Color kClear = 0x00000001;

inline constexpr Color kGround = 0xFF070B14;
inline constexpr Color kVeil = 0xB4020408;     ///< Over a page that a dialog covers.
inline constexpr Color kSheet = 0xFF111B2C;    ///< Dialogs and drop-down lists.
inline constexpr Color kPanel = 0x0CB4D2FF;    ///< A translucent area on the ground.
inline constexpr Color kField = 0x59000000;    ///< Inside a box that takes input.
inline constexpr Color kRule = 0x24B4D2FF;     ///< Lines between areas.
inline constexpr Color kOutline = 0xFF3C4C66;  ///< Around boxes and buttons.

inline constexpr Color kText = 0xFFFFFFFF;
inline constexpr Color kSoftText = 0xFFC9D3E0;
inline constexpr Color kCaption = 0xFF9FA0A0;
inline constexpr Color kDisabled = 0xFF727271;

inline constexpr Color kAccent = 0xFF1CECFE;  ///< The focus.
inline constexpr Color kFocusBand = 0x301CECFE;
inline constexpr Color kFocusFill = 0xFF0E5568;
inline constexpr Color kHoverBand = 0x14B4D2FF;

inline constexpr Color kGood = 0xFF6CE55A;
inline constexpr Color kWarning = 0xFFF2B700;
inline constexpr Color kDanger = 0xFFFF0037;

// Lengths are design pixels: pages are laid out for this screen and scaled to the real one.
inline constexpr int kScreenWidth = 1024;
inline constexpr int kScreenHeight = 768;
inline constexpr int kGrid = 8;

inline constexpr int kSmallFont = 12;
inline constexpr int kHelpFont = 13;
inline constexpr int kBodyFont = 14;
inline constexpr int kHeadingFont = 16;
inline constexpr int kTitleFont = 18;
/// The name of the product and of the mode, at the top.
inline constexpr int kBrandFont = 15;

inline constexpr int kIconSize = 18;
inline constexpr int kButtonWidth = 130;
inline constexpr int kButtonHeight = 35;
inline constexpr int kFieldHeight = 34;
inline constexpr int kSwitchWidth = 112;

// A combo box takes the pictures of its button as firmware files of their own.
inline constexpr EFI_GUID kDropButtonFile = "6E1B0C52-93A4-4F7D-8C15-2D7A40B9E301"_guid;
inline constexpr EFI_GUID kDropButtonActiveFile = "6E1B0C52-93A4-4F7D-8C15-2D7A40B9E302"_guid;

}  // namespace ui::theme
