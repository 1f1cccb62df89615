#include "frontend/questions/question_items.h"

#include <bit>

#include "engine/core/boot/order_questions.h"
#include "engine/core/strings.h"
#include "engine/core/var_cache.h"
#include "engine/forms/conditions.h"
#include "engine/forms/control_values.h"
#include "engine/forms/ifr_fields.h"
#include "engine/forms/options.h"
#include "platform/algorithm.h"

namespace frontend {
namespace {

using engine::CONTROL_RECORD;
using engine::ControlType;
using engine::IfrOption;

std::u16string StringOf(EFI_HII_HANDLE handle, EFI_STRING_ID id) {
  return id == 0 || id == engine::kNoString ? u"" : engine::GetHiiString(handle, id).value_or(u"");
}

std::optional<size_t> PositionOf(std::span<const IfrOption> options, uint64_t value) {
  return IndexIf(options, [&](const IfrOption& option) { return option.value == value; });
}

ControlValue ChosenOption(const CONTROL_RECORD& control) {
  const std::vector<IfrOption> options = OptionsOf(control).list;
  if (options.empty()) return {};
  if (IsDeleteMenu(control)) return uint64_t{0};
  if (const auto position = PositionOf(options, engine::ReadControlNumber(control).value_or(0))) return *position;
  if (control.variable == Var::BootOrder || control.variable == Var::DriverOrder) return uint64_t{0};
  // A value that no option has stays until the user picks one, so the box shows none.
  return uint64_t{options.size()};
}

ui::OptionSet OptionTexts(const CONTROL_RECORD& control) {
  const engine::IfrOptions options = OptionsOf(control);
  ui::OptionSet set;
  for (const IfrOption& option : options.list) set.options.push_back(StringOf(options.handle, option.text));
  return set;
}

}  // namespace

std::u16string PromptOf(const CONTROL_RECORD& control) { return StringOf(control.handle, control.prompt); }
std::u16string HelpOf(const CONTROL_RECORD& control) { return StringOf(control.handle, control.help); }
std::u16string TitleOf(const engine::PAGE_RECORD& page) { return StringOf(page.handle, page.title); }

bool IsDeleteMenu(const CONTROL_RECORD& control) {
  return control.variable == Var::DeleteBootOption || control.variable == Var::DeleteDriverOption;
}

engine::IfrOptions OptionsOf(const CONTROL_RECORD& control) {
  engine::IfrOptions options = engine::IfrGetOptions(control);
  if (!IsDeleteMenu(control) || options.list.size() != 1) return options;
  const bool boot = control.variable == Var::DeleteBootOption;
  const auto& all = (boot ? engine::BootOptionList : engine::DriverOptionList).options;
  const auto nameOf = boot ? engine::GetBootOptionStringId : engine::GetDriverOptionStringId;
  for (size_t i = 0; i < all.size(); ++i) {
    if (!all[i].Hidden() && !all[i].IsLegacy()) options.list.push_back({nameOf(options.handle, i), all[i].number});
  }
  return options;
}

namespace {

std::vector<uint64_t> ListElementsOf(const CONTROL_RECORD& control) {
  const size_t size = engine::IfrGetElementInfo(control).size;
  std::vector<uint8_t> bytes(engine::GetControlValueWidth(control));
  if (size == 0 || size > sizeof(uint64_t) || EFI_ERROR(engine::ReadControlValue(control, bytes))) return {};
  std::vector<uint64_t> elements;
  for (size_t at = 0; at + size <= bytes.size(); at += size) {
    uint64_t element = 0;
    CopyBytes(MutableBytesOf(element), Bytes(bytes).subspan(at, size));
    if (element == 0) break;
    elements.push_back(element);
  }
  return elements;
}

}  // namespace

ui::ItemOrder ListOrderOf(const CONTROL_RECORD& control) {
  const std::vector<IfrOption> options = engine::IfrGetOptions(control).list;
  const std::vector<uint64_t> elements = ListElementsOf(control);
  ui::ItemOrder order;
  for (size_t place = 0; place < elements.size(); ++place) {
    const auto position = PositionOf(options, elements[place]);
    order.push_back(static_cast<uint16_t>(position ? *position : kUnlistedElement + place));
  }
  return order;
}

std::vector<uint8_t> ListBytesOf(const CONTROL_RECORD& control, const ui::ItemOrder& order) {
  const std::vector<IfrOption> options = engine::IfrGetOptions(control).list;
  const std::vector<uint64_t> elements = ListElementsOf(control);
  const auto elementOf = [&](uint16_t id) -> uint64_t {
    if (id < options.size()) return options[id].value;
    const size_t place = id >= kUnlistedElement ? id - kUnlistedElement : elements.size();
    return place < elements.size() ? elements[place] : 0;
  };
  const size_t size = engine::IfrGetElementInfo(control).size;
  std::vector<uint8_t> bytes(engine::GetControlValueWidth(control));
  size_t at = 0;
  for (const uint16_t id : order) {
    const uint64_t element = elementOf(id);
    if (element == 0 || at + size > bytes.size()) continue;
    CopyBytes(MutableBytes(bytes).subspan(at, size), BytesOf(element).first(size));
    at += size;
  }
  return bytes;
}

ui::NumberDisplay DisplayOf(const CONTROL_RECORD& control) {
  if (!control.question.Is(EFI_IFR_NUMERIC_OP)) return ui::NumberDisplay::Hexadecimal;
  const int display = engine::IfrGetNumericDisplay(control);
  return static_cast<ui::NumberDisplay>(std::min<int>(display, EFI_IFR_DISPLAY_UINT_HEX));
}

ValueKind NumberKindOf(const CONTROL_RECORD& control) {
  const ValueKind narrowest = DisplayOf(control) == ui::NumberDisplay::Signed ? ValueKind::Int8 : ValueKind::Uint8;
  const size_t width = std::clamp<size_t>(engine::GetControlDataWidth(control), 1, sizeof(uint64_t));
  return static_cast<ValueKind>(static_cast<int>(narrowest) + std::countr_zero(std::bit_ceil(width)));
}

ControlValue GetItemValue(ITEM_NODE& item) {
  const CONTROL_RECORD& control = *item.descriptor.control;
  switch (control.type) {
    case ControlType::Text: return StringOf(control.handle, control.question.As<EFI_IFR_TEXT>().TextTwo);
    case ControlType::Date:
    case ControlType::Time: {
      EFI_TIME time{};
      return EFI_ERROR(engine::ReadDateTimeValue(control, time)) ? item.descriptor.value : time;
    }
    case ControlType::OneOf: return ChosenOption(control);
    case ControlType::OrderedList: return ListOrderOf(control);
    case ControlType::String: return engine::ReadControlText(control);
    default: return engine::ReadControlNumber(control).value_or(0);
  }
}

ItemData BuildItemData(ITEM_NODE& item) {
  const CONTROL_RECORD& control = *item.descriptor.control;
  const uint64_t minimum = engine::IfrGetMinimum(control), maximum = engine::IfrGetMaximum(control);
  switch (control.type) {
    case ControlType::OneOf: return OptionTexts(control);
    case ControlType::Numeric:
      return ui::NumericRange{minimum, maximum, engine::IfrGetStep(control), DisplayOf(control)};
    case ControlType::String: return ui::LengthRange{static_cast<uint16_t>(minimum), static_cast<uint16_t>(maximum)};
    default: return {};
  }
}

ItemState ComputeItemState(ITEM_NODE& item) {
  const CONTROL_RECORD& control = *item.descriptor.control;
  switch (engine::EvaluateControlConditions(control)) {
    case engine::ControlState::Shown: return control.flags.readOnly ? ItemState::Disabled : ItemState::Normal;
    case engine::ControlState::Suppressed: return ItemState::Hidden;
    case engine::ControlState::Greyed: return ItemState::Disabled;
    default: return item.descriptor.state;
  }
}

}  // namespace frontend
