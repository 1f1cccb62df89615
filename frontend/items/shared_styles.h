// The runs that make every page look like the same product.
#pragma once

#include "frontend/items/style.h"
#include "generated/images.h"

namespace frontend::style {

/// Pictures that keep their shape where the screen has another shape than the design: icons in the middle of their
/// boxes, and lettering at the left.
inline constexpr auto kKeepShape = Set(Prop::ImageShape, ui::Align::Center);
inline constexpr auto kKeepShapeAtStart = Set(Prop::ImageShape, ui::Align::Start);

inline constexpr auto kFullScreen = Box(0, 0, theme::kScreenWidth, theme::kScreenHeight);
/// For a `StateImage` that is the first child of a page's root.
inline constexpr auto kGround = Join(kFullScreen, Picture(Img::Ground));
inline constexpr auto kLogo = Join(Box(19, 15, 67, 14), Picture(Img::Logo), kKeepShapeAtStart);

inline constexpr auto kCentered = Set(Prop::TextAlign, ui::Placement::Center);
inline constexpr auto kRightAligned = Set(Prop::TextAlign, ui::Placement::End);
inline constexpr auto kMiddle = Set(Prop::TextAlignY, ui::Placement::Center);
/// A label or a flow container that is as high as what it holds.
inline constexpr auto kAutoHeight = Set(Prop::AutoHeight);

// Labels. Each needs a width, and grows downward.
inline constexpr auto kTitle = Join(kAutoHeight, Text(theme::kTitleFont, theme::kText));
inline constexpr auto kHeading = Join(kAutoHeight, Text(theme::kHeadingFont, theme::kAccent));
inline constexpr auto kBodyText =
    Join(kAutoHeight, Text(theme::kBodyFont, theme::kText), Set(Prop::TextColorDisabled, theme::kDisabled));
inline constexpr auto kHelpText = Join(kAutoHeight, Text(theme::kHelpFont, theme::kSoftText));
inline constexpr auto kCaption = Join(kAutoHeight, Text(theme::kSmallFont, theme::kCaption));

/// White, cyan with the focus or the pointer, grey when disabled.
inline constexpr auto kControlText =
    Join(Text(theme::kBodyFont, theme::kText), ActiveText(theme::kAccent), Set(Prop::TextColorActivePath, theme::kText),
         Set(Prop::TextColorDisabled, theme::kDisabled));

/// An outlined button; it follows the button's size.
inline constexpr auto kButtonFace = Join(kControlText, ActiveText(theme::kText), kCentered, kMiddle,
                                         Pictures(Img::Button, Img::ButtonHover, Img::ButtonFocused));
inline constexpr auto kButton = Join(Size(theme::kButtonWidth, theme::kButtonHeight), kButtonFace);

/// A bare button of a bar, as wide as its title and its `Icon`.
inline constexpr auto kBarButton =
    Join(Size(200, 26), kControlText, Set(Prop::TextColor, theme::kSoftText), Set(Prop::FitTitle));
inline constexpr auto kDivider = Join(Size(3, 24), Picture(Img::Divider));
/// A `Separator`, or a `StateImage` one pixel high.
inline constexpr auto kRule = Set(Prop::TextColor, theme::kRule);

inline constexpr auto kFieldFrame = Join(
    Set(Prop::Padded, false), Set(Prop::BorderColor, theme::kOutline), Set(Prop::BorderColorHover, theme::kSoftText),
    Set(Prop::BorderColorFocused, theme::kAccent), Set(Prop::BorderColorHoverFocused, theme::kAccent),
    Set(Prop::BorderColorDisabled, theme::kRule), Set(Prop::FillColor, theme::kField),
    Set(Prop::FillColorHover, theme::kField), Set(Prop::FillColorFocused, theme::kField),
    Set(Prop::FillColorHoverFocused, theme::kField), Set(Prop::FillColorDisabled, theme::kClear));

inline constexpr auto kListColors =
    Join(Set(Prop::RowPadding, 4), Set(Prop::ListTextColor, theme::kSoftText),
         Set(Prop::ListTextColorFocused, theme::kText), Set(Prop::ListTextColorHover, theme::kText),
         Set(Prop::ListBackgroundFocused, theme::kFocusFill), Set(Prop::ListBackgroundHover, theme::kHoverBand),
         Set(Prop::RowTextColorHoverFocused, theme::kText), Set(Prop::RowBackgroundHoverFocused, theme::kFocusFill));

// These three follow the control's place and width.
inline constexpr auto kEditBox = Join(Height(theme::kFieldHeight), kControlText, ActiveText(theme::kText), kFieldFrame,
                                      kCentered, Set(Prop::TextX, 13));
inline constexpr auto kComboBox =
    Join(kEditBox, kListColors, Margins(3, 0), Set(Prop::TextX, 10), Set(Prop::Interactive),
         Set(Prop::DropButtonWidth, theme::kIconSize), Set(Prop::DropButtonHeight, theme::kIconSize),
         SetGuid(Prop::ImageFile, theme::kDropButtonFile), SetGuid(Prop::ImageFileHover, theme::kDropButtonActiveFile),
         SetGuid(Prop::ImageFileFocused, theme::kDropButtonActiveFile));
/// Opaque, for a list that opens over the page.
inline constexpr auto kSheetFill =
    Join(Set(Prop::FillColor, theme::kSheet), Set(Prop::FillColorFocused, theme::kSheet),
         Set(Prop::FillColorHover, theme::kSheet), Set(Prop::FillColorHoverFocused, theme::kSheet));
/// Keeps the height that it is given.
inline constexpr auto kOptionList =
    Join(Set(Prop::FontSize, theme::kBodyFont), kListColors, kFieldFrame, Set(Prop::FitRows, false));

inline constexpr auto kSwitch =
    Join(Size(theme::kSwitchWidth, theme::kFieldHeight), kControlText, ActiveText(theme::kText),
         Set(Prop::OnIndex, Img::SwitchOn), Set(Prop::OffIndex, Img::SwitchOff),
         Set(Prop::OnIndexHover, Img::SwitchOnHover), Set(Prop::OffIndexHover, Img::SwitchOffHover),
         Set(Prop::OnIndexFocused, Img::SwitchOnFocused), Set(Prop::OffIndexFocused, Img::SwitchOffFocused),
         Set(Prop::OnIndexHoverFocused, Img::SwitchOnFocused), Set(Prop::OffIndexHoverFocused, Img::SwitchOffFocused),
         Set(Prop::OnIndexDisabled, Img::SwitchOnDisabled), Set(Prop::OffIndexDisabled, Img::SwitchOffDisabled));

/// A flow container that lights up while the focus or the pointer is inside it.
inline constexpr auto kRowBand =
    Join(Set(Prop::ImageIndexFocused, Img::FocusBand), Set(Prop::BackgroundHover, theme::kHoverBand));

inline constexpr auto kLevelBar = Join(Fill(theme::kRule), Set(Prop::TextColor, theme::kAccent));

inline constexpr auto kClock = Join(Size(170, 36), kControlText, Set(Prop::IconIndex, Img::ClockButton),
                                    Set(Prop::IconIndexFocused, Img::ClockButtonActive));

}  // namespace frontend::style
