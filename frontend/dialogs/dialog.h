// The band across the screen in which every dialog lies.
//
//   constexpr PAGE_WIDGET_RECORD kBootMenu[] = {
//       OptionList(DialogKey::List).Offers(BootEntries).OnActivate(BootChosenEntry),
//       kCancelButton,
//   };
//   ShowItemPage(*BuildDialog(DialogSize::Tall, Text(Str::BootMenu), kBootMenu));
#pragma once

#include "frontend/items/page_stack.h"
#include "frontend/items/shared_styles.h"
#include "generated/setup_strings.h"

namespace frontend {

/// These come styled; a dialog's own table may add to that. All but the first four are optional.
enum class DialogKey { Root, Veil, Band, Title, Text, List, Ok, Cancel };

enum class DialogSize {
  Standard,  ///< What it holds has x 225 to 825 and y 290 to 520.
  Tall,      ///< For a `DialogKey::List`: x 256 to 768 and y 290 to 580.
};

inline constexpr int kDialogLeft = 225;
inline constexpr int kDialogWidth = 600;
inline constexpr int kDialogTop = 293;

inline constexpr auto kOkButton = Button(DialogKey::Ok, Str::Ok);
inline constexpr auto kCancelButton = Button(DialogKey::Cancel, Str::Cancel).OnActivate(ReturnToPreviousPage);
/// An Ok that stands alone goes in the middle.
inline constexpr auto kLoneButtonStyle =
    Style(DialogKey::Ok, Set(Prop::X, (theme::kScreenWidth - theme::kButtonWidth) / 2));

/// A dialog with these rows in it. The arrows and Tab cycle through them, and Escape closes it.
ItemRef BuildDialog(DialogSize size, std::u16string_view title, PageTable rows, StyleTable styles = {});
/// A dialog that says `text` above its buttons, in a band no higher than they need, or a tall one for a long text.
ItemRef BuildTextBox(std::u16string_view title, std::u16string_view text, PageTable rows, StyleTable styles = {});
/// For rows that are added later.
StyleTable DialogStyles(DialogSize size);
/// For a dialog that has a `DialogKey::Text`.
void SetDialogText(ITEM_NODE& dialog, std::u16string_view text);

}  // namespace frontend
