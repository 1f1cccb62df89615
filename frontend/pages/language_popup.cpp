#include "frontend/pages/language_popup.h"

#include "engine/core/strings.h"
#include "engine/core/var_cache.h"
#include "frontend/dialogs/message_box.h"
#include "frontend/items/page_stack.h"
#include "frontend/items/shared_styles.h"
#include "frontend/pages/advanced/advanced_mode.h"

namespace frontend {
namespace {

enum class Key { Root, List };

size_t LanguageSetting() {
  const size_t position = engine::GetVarCacheAs<uint16_t>(Var::Language).value_or(0);
  return position < engine::LanguageList.size() ? position : 0;
}

ItemData LanguageNames(ITEM_NODE&) {
  ui::OptionSet names;
  for (const engine::LANGUAGE_ENTRY& language : engine::LanguageList) names.options.push_back(language.name);
  return names;
}

void OnLanguageChosen(ITEM_NODE&, ui::ControlEvent& event) {
  const uint16_t position = ui::NumberOf(event.value);
  ReturnToPreviousPage();
  // The language is stored as it is chosen; one that cannot be stored is not taken.
  if (EFI_ERROR(engine::SetVarCacheValue(Var::Language, 0, BytesOf(position)))) {
    ShowMessageBox(Str::Error, Str::SettingNotChanged);
    return;
  }
  FollowLanguageSetting();
}

// The root covers the screen, so that a click beside the list does nothing but close it.
constexpr PAGE_WIDGET_RECORD kLanguagePopup[] = {
    Page(Key::Root).Overlay().OnDismiss(ReturnToPreviousPage),
    OptionList(Key::List)
        .Offers(LanguageNames)
        .Shows([](ITEM_NODE&) -> ControlValue { return LanguageSetting(); })
        .OnActivate(OnLanguageChosen),
};

constexpr auto kLanguageStyles = Styles(
    Style(Key::Root, style::kFullScreen),
    Style(Key::List, style::kOptionList, Size(200, 300), style::kSheetFill, Set(Prop::FitRows), Set(Prop::Dismiss)));

}  // namespace

void ShowLanguagePopup(ITEM_NODE& button) {
  GiveFocusBackToPage();
  const ItemRef popup = BuildItemTree(kLanguagePopup, kLanguageStyles);
  const ui::kit::PixelRect anchor = button.view->GetBounds();
  auto& placement = ItemAt(*popup, Key::List).properties;
  placement.emplace_back(Prop::X, anchor.left);
  placement.emplace_back(Prop::Y, anchor.bottom + 3);
  ShowItemPage(*popup);
}

void FollowLanguageSetting() {
  if (engine::LanguageList.empty()) return;
  const std::string& code = engine::LanguageList[LanguageSetting()].code;
  if (std::exchange(engine::gCurrentLanguage, code) == code) return;
  // The prompts of a list are made when it is expanded.
  RebuildAdvancedPage(CurrentAdvancedPageIndex());
  if (ITEM_NODE* page = ShownPage()) ShowItemPage(*page);
}

}  // namespace frontend
