#include "frontend/pages/setting_texts.h"

#include "engine/core/screen/text_metrics.h"
#include "engine/core/strings.h"
#include "engine/forms/conditions.h"
#include "engine/forms/control_values.h"
#include "engine/forms/ifr_fields.h"
#include "engine/forms/options.h"
#include "engine/forms/special_controls.h"
#include "frontend/questions/question_items.h"
#include "generated/board_ids.h"
#include "platform/algorithm.h"
#include "platform/print.h"
#include "platform/text.h"
#include "ui/controls/format.h"
#include "ui/controls/option_text.h"

namespace frontend {
namespace {

using engine::CONTROL_RECORD;
using engine::ControlType;

constexpr EFI_GUID kListedFormSets[] = {kMainFormSetGuid, "B04535E3-3004-4946-9EB7-149428983053"_guid};
constexpr BoardFormId kUnlistedForms[] = {
    {},
    BoardForm::Counters,
    BoardForm::DriveSecurity,
    BoardForm::LegacyOrder,
    BoardForm::DeleteOption,
    BoardForm::SystemInformation,
    PlatformForm::UnlistedA,
    PlatformForm::UnlistedB,
    PlatformForm::UnlistedC,
    PlatformForm::UnlistedD,
    PlatformForm::UnlistedE,
};

std::u16string OptionText(EFI_HII_HANDLE handle, const engine::IfrOption& option, std::string_view language = {}) {
  const std::u16string text = engine::GetHiiString(handle, option.text, language).value_or(u"");
  const auto colored = ui::ParseColoredOption(text);
  return engine::StripEscapeSequences(colored ? std::u16string(colored->text) : text);
}

std::u16string OptionText(const CONTROL_RECORD& control, uint64_t value) {
  const engine::IfrOptions options = engine::IfrGetOptions(control);
  if (options.list.empty()) return {};
  const engine::IfrOption* option = FindBy(options.list, &engine::IfrOption::value, value);
  return OptionText(options.handle, option ? *option : options.list.front());
}

bool HasOptions(const CONTROL_RECORD& control) {
  return control.Is(ControlType::OneOf, ControlType::Checkbox, ControlType::StyledCheckbox);
}

}  // namespace

bool IsSettingsPage(const engine::PAGE_RECORD& page) {
  return page.handle && (!page.flags.dynamic || BoardFormId{page.formId} == PlatformForm::ListedDynamic) &&
         Contains(kListedFormSets, engine::FormSetOf(page).guid) && !Contains(kUnlistedForms, BoardFormId{page.formId});
}

bool IsListedSetting(const CONTROL_RECORD& control) {
  if (!control.Is(ControlType::String, ControlType::OneOf, ControlType::Checkbox, ControlType::StyledCheckbox,
                  ControlType::Numeric))
    return false;
  if (engine::GetSpecialControlValue(control) != kNotSpecial) return false;
  const engine::ControlState state = engine::EvaluateControlConditions(control);
  return state == engine::ControlState::Shown || state == engine::ControlState::Greyed;
}

std::u16string SettingName(const CONTROL_RECORD& control, std::string_view language) {
  const std::u16string prompt = engine::StripEscapeSequences(
      language.empty() ? PromptOf(control)
                       : engine::GetHiiString(control.handle, control.prompt, language).value_or(u""));
  return std::u16string(Trimmed<char16_t>(prompt));
}

std::u16string SettingText(const CONTROL_RECORD& control, engine::VarCache& cache) {
  std::vector<uint8_t> value(engine::GetControlDataWidth(control));
  // A value that cannot be read shows as zero, in both texts alike.
  (void)engine::ReadControlValueIn(cache, control, value);
  if (control.Is(ControlType::String)) return TextIn(value);
  if (control.Is(ControlType::Numeric))
    return ui::FormatControlNumber(NumberIn(value), NumberKindOf(control), DisplayOf(control));
  return OptionText(control, NumberIn(value));
}

std::optional<std::u16string> TranslatedSettingText(const CONTROL_RECORD& control, std::u16string_view text,
                                                    std::string_view language) {
  if (!HasOptions(control)) return std::u16string(text);
  const engine::IfrOptions options = engine::IfrGetOptions(control);
  for (const engine::IfrOption& option : options.list) {
    if (OptionText(options.handle, option, language) == text) return OptionText(options.handle, option);
  }
  return std::nullopt;
}

std::u16string TimeStampText() {
  EFI_TIME now{};
  gRT->GetTime(&now, nullptr);
  return Format(u"[%02d/%02d/%02d %02d:%02d:%02d]", now.Year, now.Month, now.Day, now.Hour, now.Minute, now.Second);
}

}  // namespace frontend
