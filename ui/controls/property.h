// The properties with which a style table configures a control.
//
// A control applies its list from first to last: a later entry overrides an earlier one and an id that it does not
// know is ignored. Colours are ARGB, and 0 means "not set": the colour in use stays. An image is named by its index in
// an image file (`...Index`; the file is the image package unless `...Package` names another), or is a firmware file
// of its own (`...File`), which then wins. Lengths arrive in screen pixels, except those marked "design pixels", which
// the control scales itself.
#pragma once

#include <span>
#include <type_traits>

#include "platform/uefi/base.h"

namespace ui {

enum class Prop : uint32_t {
  // Place and size: every control.
  X = 301,
  Y = 302,
  Width = 303,
  Height = 304,
  MarginX = 322,  ///< Between the left and right edges and the content.
  MarginY = 323,
  AutoHeight = 330,  ///< Flag: the height follows the text or the children. A button then wraps its title.
  AutoWidth = 331,   ///< Flag.
  AutoSize = 332,    ///< Flag: both.
  Alpha = 329,       ///< 0 to 255.

  // Input: every control.
  Interactive = 335,       ///< Flag: can take the focus and reports events.
  TracksActivePath = 366,  ///< Flag: a container marks the control that last had the focus inside it.
  PassKeysToNext = 409,    ///< Flag: while focused, keys go to the next control of the focus chain.
  OneTabStop =
      412,  ///< Flag: Tab reaches the container as one stop, and its controls by the arrows; off, each control is
            ///< a stop. Lists are one stop and pages and flows are not, unless they say otherwise.

  // Text.
  Font = 309,  ///< GUID of a loaded font.
  FontSize = 310,
  TextAlign = 312,       ///< `Placement` across; in an edit box and a combo box it is the vertical one.
  TextAlignY = 328,      ///< `Placement` from top to bottom: labels and buttons.
  TextX = 333,           ///< Where the text starts: buttons, edit box, combo box, pickers.
  TextRightInset = 334,  ///< Combo box and pickers.

  // Colours, one of each kind for each appearance.
  TextColor = 305,  ///< Also the colour of a separator's line and of a level bar.
  TextColorFocused = 314,
  TextColorDisabled = 315,
  TextColorHover = 316,
  TextColorHoverFocused = 317,
  TextColorActivePath = 1024,  ///< A button that is on the active path without having the focus.
  Background = 306,            ///< Covers the whole view.
  BackgroundFocused = 336,     ///< Also the highlight band of a flow container.
  BackgroundHover = 337,
  BackgroundHoverFocused = 338,
  BackgroundDisabled = 339,

  // The frame, which lies 3 pixels inside the view. Edit box, combo box and option list draw it unless told not to.
  DrawFill = 393,    ///< Flag.
  DrawBorder = 394,  ///< Flag: a line of one pixel.
  Padded = 395,      ///< Flag: a dark glow around the frame.
  BorderColor = 1000,
  BorderColorFocused = 1001,
  BorderColorDisabled = 1002,
  BorderColorHover = 1003,
  BorderColorHoverFocused = 1004,
  FillColor = 1005,
  FillColorFocused = 1006,
  FillColorDisabled = 1007,
  FillColorHover = 1008,
  FillColorHoverFocused = 1009,

  // Background images. In a combo box they are the drop button's.
  ImageFile = 313,
  ImageFileFocused = 324,
  ImageFileHover = 326,
  ImageFileHoverFocused = 327,
  ImagePackage = 367,
  ImagePackageFocused = 368,
  ImagePackageHover = 370,
  ImagePackageHoverFocused = 371,
  ImageIndex = 372,
  ImageIndexFocused = 373,       ///< An image button also shows it under the pointer.
  ImageIndexHover = 375,         ///< In an image button: the picture while selected.
  ImageIndexHoverFocused = 376,  ///< In an image button: selected and under the pointer.
  ImageShape = 410,              ///< `Align`: the image keeps its shape, placed so across the view.

  // Icons of buttons, and the button of a clock.
  IconPackage = 377,
  IconPackageFocused = 378,
  IconPackageHover = 379,
  IconPackageHoverFocused = 380,
  IconPackageDisabled = 381,
  IconIndex = 382,
  IconIndexFocused = 383,
  IconIndexHover = 384,
  IconIndexHoverFocused = 385,
  IconIndexDisabled = 386,

  // Label.
  FixedHeight = 402,  ///< The least height of a label that has a text.
  Ellipsis = 411,     ///< Flag: a text too long for the label ends in an ellipsis on the last line that fits.

  // Button and icon-text button.
  FitTitle = 349,         ///< Flag: the button becomes as wide as its title and icon.
  IconSize = 350,         ///< Width and height.
  WrapWidth = 351,        ///< The button's width, and the width in which its title is laid out.
  IconMode = 352,         ///< `IconMode`.
  ActivateOnFocus = 392,  ///< Flag: activates on taking the focus and not on a click, as a tab does.
  TitleBackground = 396,
  TitleBackgroundFocused = 397,
  FireWhenNotInteractive = 399,  ///< Flag: can be clicked although it never takes the focus.
  NotifyPointer = 401,           ///< Flag: reports the pointer entering and leaving.
  WrapTitle = 406,               ///< Any value: the title keeps its width and grows downward.
  ActionIconIndex = 604,         ///< Icon-text button: shown at the right edge under the pointer. Needs both.
  ActionIconIndexHover = 605,

  // Switch. It needs both positions of an appearance, and at least the normal and the focused one.
  SwitchTitles = 398,  ///< `SwitchTitles`.
  OnFile = 501,
  OffFile = 502,
  OnFileDisabled = 503,
  OffFileDisabled = 504,
  OnFileHover = 505,
  OffFileHover = 506,
  OnFileFocused = 507,
  OffFileFocused = 508,
  OnFileHoverFocused = 509,
  OffFileHoverFocused = 510,
  OnPackage = 539,
  OffPackage = 540,
  OnPackageDisabled = 541,
  OffPackageDisabled = 542,
  OnPackageHover = 543,
  OffPackageHover = 544,
  OnPackageHoverFocused = 545,
  OffPackageHoverFocused = 546,
  OnPackageFocused = 547,
  OffPackageFocused = 548,
  OnIndex = 549,
  OffIndex = 550,
  OnIndexDisabled = 551,
  OffIndexDisabled = 552,
  OnIndexHoverFocused = 553,
  OffIndexHoverFocused = 554,
  OnIndexHover = 555,
  OffIndexHover = 556,
  OnIndexFocused = 557,
  OffIndexFocused = 558,

  // Option list, and the list of a combo box. A row takes the list's colour where it has none of its own.
  FitRows = 390,      ///< Flag, on at first: the list is as high as its rows, ten at most.
  Dismiss = 408,      ///< Flag: a release outside the list reports `Dismissed`.
  RowPadding = 1101,  ///< Above and below the text of each row.
  ListTextColor = 1010,
  ListBackground = 1011,
  ListTextColorFocused = 1012,  ///< Without it a combo box does not highlight its value on opening.
  ListBackgroundFocused = 1013,
  ListTextColorHover = 1014,
  ListBackgroundHover = 1015,
  RowTextColor = 1016,
  RowBackground = 1017,
  RowTextColorFocused = 1018,
  RowBackgroundFocused = 1019,
  RowTextColorHover = 1020,
  RowBackgroundHover = 1021,
  RowTextColorHoverFocused = 1022,
  RowBackgroundHoverFocused = 1023,

  // Combo box.
  MayOpenUpward = 391,  ///< Flag, on at first.
  DropButtonHeight = 512,
  DropButtonWidth = 513,

  // Edit box.
  Overwrite = 355,          ///< Any value: the first key replaces the value, and leaving the box commits it.
  ReportMaskedText = 1100,  ///< Flag: Enter in a masked box reports the whole text.
  LeastDigits = 1102,       ///< A decimal number is shown with zeros in front up to this many digits.

  // Titled image. The title is centred unless one of these is given.
  TitleX = 403,
  TitleY = 404,

  // Containers.
  Orientation = 340,  ///< 0 vertical, 1 horizontal.
  ExtraSize = 341,
  InsetX = 342,  ///< Flow: where the first row starts, in design pixels.
  InsetY = 343,
  SpacingX = 344,  ///< Flow: between neighbours and between rows, in design pixels.
  SpacingY = 345,
  StartOffset = 346,     ///< Lists: before the first item, in design pixels.
  ItemSpacing = 347,     ///< Lists: between items, in design pixels.
  NavigationMode = 353,  ///< Page: `NavigationMode`.
  TickPeriod = 354,      ///< Page: reports `Tick` every so many tenths of a second.
  ClipChildren = 405,    ///< Page, any value.
  ActivateOnMove = 388,  ///< Horizontal list, flag: an arrow key also activates the item that it reaches.
  PassAtEnds = 400,     ///< Flag: a horizontal list does not wrap around; up and down leave a vertical one at its ends.
  FlowDirection = 407,  ///< Flow container: `FlowDirection`.

  // Tree node.
  Expandable = 348,  ///< Flag.
  ExpandedIndex = 599,
  CollapsedIndex = 600,
  NodeActionIndex = 602,
  NodeActionIndexHover = 603,

  // Fan chart and graph.
  FanSettings = 361,  ///< Record.
  OriginX = 364,      ///< Where the axes start.
  OriginY = 365,
  GraphRecord = 387,  ///< Record.
  CurveColor = 389,

  // Dial gauge.
  FaceFile = 514,
  NeedleAFile = 515,
  NeedleBFile = 516,
  StartAngle = 517,  ///< Degrees.
  EndAngle = 518,
  FacePackage = 559,
  NeedleAPackage = 560,
  NeedleBPackage = 561,
  FaceIndex = 562,
  NeedleAIndex = 563,
  NeedleBIndex = 564,

  // Date and time pickers: the size of a field, and the images of the up, down, Set and Cancel buttons.
  FieldWidth = 527,
  FieldHeight = 528,
  WordButtonWidth = 1103,  ///< Of Set and Cancel, which are otherwise as wide as a field.
  UpFile = 519,
  UpFileHover = 521,
  UpFileFocused = 522,
  DownFile = 523,
  DownFileHover = 525,
  DownFileFocused = 526,
  SetFile = 529,
  SetFileHover = 531,
  SetFileFocused = 532,
  CancelFile = 533,
  CancelFileHover = 535,
  CancelFileFocused = 536,
  UpPackage = 565,
  UpPackageHover = 567,
  UpPackageFocused = 568,
  DownPackage = 569,
  DownPackageHover = 571,
  DownPackageFocused = 573,
  SetPackage = 574,
  SetPackageHover = 576,
  SetPackageFocused = 577,
  CancelPackage = 578,
  CancelPackageHover = 580,
  CancelPackageFocused = 581,
  UpIndex = 582,
  UpIndexHover = 584,
  UpIndexFocused = 585,
  DownIndex = 586,
  DownIndexHover = 588,
  DownIndexFocused = 589,
  SetIndex = 590,
  SetIndexHover = 592,
  SetIndexFocused = 593,
  CancelIndex = 594,
  CancelIndexHover = 596,
  CancelIndexFocused = 597,
};

enum class Placement { Start = 0, Center = 1, End = 2 };

enum class IconMode { None = 0, Left = 1, Right = 2, Above = 3 };

enum class SwitchTitles { None = 0, OnOff = 1, PwmDc = 2 };

/// How the arrow keys move the focus among the children of a page. A page directly under the root always wraps in
/// the modes that do not say otherwise.
enum class NavigationMode {
  Wrap = 0,         ///< All four arrows step through the children and wrap around.
  List = 1,         ///< The same, but past either end the key goes to the parent.
  Panes = 2,        ///< Left and right step without wrapping, Tab cycles; up and down do nothing.
  RowPassDown = 3,  ///< Left and right wrap; down goes to the parent, up does nothing.
  RowPassUp = 4,    ///< Left and right wrap; up goes to the parent, down does nothing.
  RowPassBoth = 5,  ///< Left and right wrap; up and down go to the parent.
  RowClosed = 6,    ///< Left and right stop at the ends; up and down do nothing.
  Transparent = 7,  ///< Everything goes to the parent.
};

enum class FlowDirection {
  Plain = 0,            ///< From the top left; left, right and Tab go to the parent.
  CycleAll = 1,         ///< Left, right and Tab cycle through the items.
  CycleArrows = 2,      ///< Left and right cycle; Tab goes to the parent.
  FromBottomRight = 3,  ///< Laid out leftward from the bottom right corner, as dialog buttons are; keys as in 2.
};

/// One property: a number (which also holds colours, flags, indexes and enumerators), a GUID or a record.
struct WIDGET_PROPERTY {
  template <typename T>
  requires std::is_integral_v<T> || std::is_enum_v<T>
  constexpr WIDGET_PROPERTY(Prop id, T value) : id(id), number(static_cast<int32_t>(value)) {}
  constexpr WIDGET_PROPERTY(Prop id, const EFI_GUID& guid) : id(id), guid(guid) {}
  /// The record must stay until the list has been applied.
  constexpr WIDGET_PROPERTY(Prop id, const void* record) : id(id), record(record) {}

  constexpr bool Flag() const { return number != 0; }
  template <typename T>
  constexpr T As() const {
    return static_cast<T>(number);
  }

  Prop id;
  int32_t number = 0;
  EFI_GUID guid{};
  const void* record = nullptr;
};

using PropertyList = std::span<const WIDGET_PROPERTY>;

}  // namespace ui
