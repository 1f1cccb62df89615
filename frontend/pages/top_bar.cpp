#include "frontend/pages/top_bar.h"

#include "frontend/pages/clock_editor.h"
#include "frontend/pages/language_popup.h"
#include "frontend/session.h"
#include "generated/setup_strings.h"

namespace frontend {
namespace {

constexpr PAGE_WIDGET_RECORD kTopBar[] = {
    Image(BarKey::Logo).OnlyIf(ShowsBrandLogo),
    Image(BarKey::TitleRule),
    HorizontalList(BarKey::Title),
    Label(BarKey::Product, Str::ProductName).In(BarKey::Title),
    Label(BarKey::Version, Str::Version),
    Page(BarKey::TopBar),
    Page(BarKey::ClockArea).In(BarKey::TopBar),
    Widget(WidgetType::Clock, BarKey::Clock).In(BarKey::ClockArea).OnActivate(ShowDateTimeEditor),
    Image(BarKey::ClockDivider).In(BarKey::TopBar),
    HorizontalList(BarKey::Tools).In(BarKey::TopBar),
    Button(BarKey::Language, Str::LanguageName)
        .In(BarKey::Tools)
        .Tooltip(Str::LanguageTip)
        .OnActivate(ShowLanguagePopup),
};

}  // namespace

void AppendTopBar(ITEM_NODE& page, SetupString mode, StyleTable styles) {
  AppendItems(page, kTopBar, styles);
  AppendChildItem(ItemAt(page, BarKey::Title), Label(BarKey::Mode, mode), styles);
}

}  // namespace frontend
