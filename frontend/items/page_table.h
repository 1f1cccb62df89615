// Page tables: one row for each item, with what it shows and what it does.
//
//   constexpr PAGE_WIDGET_RECORD kCard[] = {
//       Page(Key::Card).OnDismiss(ReturnToPreviousPage),
//       Flow(Key::Line),
//       Label(Key::Hint, Str::SearchFaqHint).In(Key::Line),
//       EditBox(Key::Year, ValueKind::Int16).Shows(Year).Offers(YearRange).OnActivate(SetYear),
//   };
//
// The first row is the root. Every other row lies in the root, or `In` the nearest row above it that has that key.
#pragma once

#include "frontend/items/style.h"
#include "generated/setup_strings.h"
#include "platform/uefi/hii.h"
#include "ui/controls/control.h"
#include "ui/controls/widget_type.h"

namespace frontend {

using ui::ControlValue;
using ui::ItemData;
using ui::ValueKind;
using ui::WidgetType;

class ITEM_NODE;

using ItemState = ui::ControlState;

/// A function, or a lambda without captures, that takes as much as it needs: nothing, the item, or the item and the
/// event. The item stays alive until it has returned, whatever it closes or rebuilds.
class ItemHandler {
 public:
  constexpr ItemHandler() = default;
  template <typename Function>
  constexpr ItemHandler(Function function) {  // NOLINT(google-explicit-constructor)
    if constexpr (std::is_invocable_v<Function>) {
      plain_ = function;
    } else if constexpr (std::is_invocable_v<Function, ITEM_NODE&>) {
      withItem_ = function;
    } else {
      withEvent_ = function;
    }
  }

  constexpr explicit operator bool() const { return plain_ || withItem_ || withEvent_; }

  void operator()(ITEM_NODE& item, ui::ControlEvent& event) const {
    if (plain_) return plain_();
    if (withItem_) return withItem_(item);
    if (withEvent_) withEvent_(item, event);
  }

 private:
  void (*plain_)() = nullptr;
  void (*withItem_)(ITEM_NODE&) = nullptr;
  void (*withEvent_)(ITEM_NODE&, ui::ControlEvent&) = nullptr;
};

struct PAGE_WIDGET_RECORD {
  using Row = PAGE_WIDGET_RECORD;
  using ValueSource = ControlValue (*)(ITEM_NODE&);
  using DataSource = ItemData (*)(ITEM_NODE&);
  using StateSource = ItemState (*)(ITEM_NODE&);

  WidgetType type = WidgetType::None;
  ItemKey key = {};
  ValueKind valueKind = ValueKind::None;
  SetupString text = {};
  ItemKey parent = {}, start = {};
  SetupString tooltip = {};
  uint64_t parameter = 0;
  bool overlay = false, passive = false, keptInSight = false;
  bool (*present)() = nullptr;
  ValueSource value = nullptr;
  DataSource data = nullptr;
  StateSource state = nullptr;
  ItemHandler activate = {}, dismiss = {}, tick = {}, focus = {}, hover = {}, edit = {}, keys = {};

  /// A copy with one field changed.
  template <typename Field>
  constexpr Row With(Field Row::*field, std::type_identity_t<Field> setting) const {
    Row row = *this;
    row.*field = setting;
    return row;
  }

  constexpr Row In(ItemKey container) const { return With(&Row::parent, container); }
  /// The row, and all that lies in it, is left out of the page when `test` fails.
  constexpr Row OnlyIf(bool (*test)()) const { return With(&Row::present, test); }
  /// Tells rows apart that share their functions.
  template <typename Number>
  constexpr Row For(Number number) const {
    return With(&Row::parameter, static_cast<uint64_t>(number));
  }
  constexpr Row Tooltip(SetupString id) const { return With(&Row::tooltip, id); }
  /// For a root: the page beneath stays in sight.
  constexpr Row Overlay() const { return With(&Row::overlay, true); }
  /// For a root: the item in which the focus starts, when that is not the first.
  constexpr Row StartIn(ItemKey item) const { return With(&Row::start, item); }
  /// Never takes the focus. With `Prop::FireWhenNotInteractive` a button can still be clicked.
  constexpr Row Passive() const { return With(&Row::passive, true); }
  /// The on-screen keyboard keeps clear of it where it can, after the field that it types into.
  constexpr Row KeptInSight() const { return With(&Row::keptInSight, true); }

  // Asked at each refresh. Without them an item shows its `text`, or what it was given with `SetItemValue`,
  // `SetItemData` and `SetItemState`.
  constexpr Row Shows(ValueSource source) const { return With(&Row::value, source); }
  /// The options of a list, or the limits of an edit box.
  constexpr Row Offers(DataSource source) const { return With(&Row::data, source); }
  constexpr Row StateFrom(StateSource source) const { return With(&Row::state, source); }

  /// A click, Enter, a choice or a committed text; the event carries the new value, if any.
  constexpr Row OnActivate(ItemHandler handler) const { return With(&Row::activate, handler); }
  /// Escape. It goes to the nearest item that wants it, so the root is the usual place.
  constexpr Row OnDismiss(ItemHandler handler) const { return With(&Row::dismiss, handler); }
  /// For a page container, while its page is in front: once a second for a root, and as often as `Prop::TickPeriod`
  /// says for any other.
  constexpr Row OnTick(ItemHandler handler) const { return With(&Row::tick, handler); }
  /// The focus came to or left a button or a flow container; `IsEntering` says which.
  constexpr Row OnFocus(ItemHandler handler) const { return With(&Row::focus, handler); }
  /// The pointer came to or left a button or a switch; `IsEntering` says which.
  constexpr Row OnHover(ItemHandler handler) const { return With(&Row::hover, handler); }
  /// An edit box is about to change its text.
  constexpr Row OnEdit(ItemHandler handler) const { return With(&Row::edit, handler); }
  /// For a root: a key (`LastKey`) that no control used, in place of the hot keys. For a masked edit box: each
  /// character and backspace.
  constexpr Row OnKey(ItemHandler handler) const { return With(&Row::keys, handler); }
};

using PageTable = std::span<const PAGE_WIDGET_RECORD>;

/// Any widget; the usual ones have a short form below.
constexpr PAGE_WIDGET_RECORD Widget(WidgetType type, ItemKey key, ValueKind kind = ValueKind::None,
                                    SetupString text = {}) {
  return {type, key, kind, text};
}

constexpr auto Page(ItemKey key) { return Widget(WidgetType::Page, key); }
constexpr auto WrapPage(ItemKey key) { return Widget(WidgetType::WrapPage, key); }
constexpr auto Flow(ItemKey key) { return Widget(WidgetType::Flow, key); }
constexpr auto VerticalList(ItemKey key) { return Widget(WidgetType::VerticalList, key); }
constexpr auto HorizontalList(ItemKey key) { return Widget(WidgetType::HorizontalList, key); }
constexpr auto Image(ItemKey key) { return Widget(WidgetType::StateImage, key); }
constexpr auto Separator(ItemKey key) { return Widget(WidgetType::Separator, key); }
constexpr auto Label(ItemKey key, SetupString text = {}) {
  return Widget(WidgetType::Label, key, ValueKind::Text, text);
}
constexpr auto Button(ItemKey key, SetupString text = {}) {
  return Widget(WidgetType::Button, key, ValueKind::Text, text);
}
constexpr auto Switch(ItemKey key) { return Widget(WidgetType::Switch, key, ValueKind::Boolean); }
constexpr auto OptionList(ItemKey key) { return Widget(WidgetType::OptionList, key, ValueKind::Option); }
constexpr auto ComboBox(ItemKey key) { return Widget(WidgetType::ComboBox, key, ValueKind::Option); }
constexpr auto EditBox(ItemKey key, ValueKind kind = ValueKind::Text) { return Widget(WidgetType::EditBox, key, kind); }

/// For `OnFocus` and `OnHover` handlers.
inline bool IsEntering(const ui::ControlEvent& event) {
  return event.code == ui::EventCode::FocusGained || event.code == ui::EventCode::PointerEntered ||
         (event.code == ui::EventCode::RowFocus && !ui::HasValue(event.value));
}

}  // namespace frontend
