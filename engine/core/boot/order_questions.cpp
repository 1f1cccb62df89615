#include "engine/core/boot/order_questions.h"

#include "engine/core/boot/legacy_groups.h"
#include "engine/core/post_manager.h"
#include "engine/core/var_cache.h"
#include "engine/forms/control_editing.h"
#include "engine/forms/ifr_fields.h"
#include "platform/algorithm.h"

namespace engine {
namespace {

bool Offer(CONTROL_RECORD& control, std::vector<IfrOption> options, size_t defaultPosition, uint16_t disabled) {
  if (defaultPosition < options.size()) options[defaultPosition].isDefault = true;
  options.push_back({ScratchString(control.handle, ScratchSlot::Disabled, Text(Str::Disabled)), disabled});
  return ExpandControlOpcodes(control, options);
}

void OfferList(CONTROL_RECORD& control, const OptionList& list, EFI_STRING_ID (*nameOf)(EFI_HII_HANDLE, size_t),
               size_t defaultPosition) {
  std::vector<IfrOption> options;
  for (const BOOT_OPTION& option : list.options)
    options.push_back({nameOf(control.handle, options.size()), option.number});
  Offer(control, std::move(options), defaultPosition, list.freeNumber);
}

[[nodiscard]] EFI_STATUS Delete(OptionList& list, uint16_t number) {
  const BOOT_OPTION* option = list.Find(number);
  std::vector<uint16_t> order = list.CachedOrder();
  if (!option || order.empty()) return EFI_NOT_FOUND;
  if (option->IsLegacy()) return EFI_UNSUPPORTED;

  // A disabled option has no place of its own, but one of those marked "Disabled".
  if (const auto place = IndexOf(order, Contains(order, number) ? number : list.freeNumber))
    order.erase(order.begin() + static_cast<ptrdiff_t>(*place));
  Buffer& cached = Caches().current[list.orderIndex];
  cached.Truncate(CopyBytes(cached, BytesIn(order)));
  list.deleted.push_back(*option);
  std::erase_if(list.options, [number](const BOOT_OPTION& each) { return each.number == number; });
  Caches().valuesChanged = true;
  return SetVarCacheValue(list.countIndex, 0, BytesOf<uint16_t>(list.options.size()));
}

}  // namespace

EFI_STRING_ID GetBootOptionStringId(EFI_HII_HANDLE package, size_t position) {
  if (position >= BootOptionList.options.size()) return kNoString;
  const BOOT_OPTION& option = BootOptionList.options[position];
  return ScratchString(package, ScratchSlot::FirstBootOption + option.number, GetBootOptionDisplayName(option));
}

EFI_STRING_ID GetDriverOptionStringId(EFI_HII_HANDLE package, size_t position) {
  if (position >= DriverOptionList.options.size()) return kNoString;
  const BOOT_OPTION& option = DriverOptionList.options[position];
  return ScratchString(package, ScratchSlot::FirstDriverOption + option.number, option.name);
}

void BuildBootOrderOptions(CONTROL_RECORD& control, size_t defaultPosition) {
  OfferList(control, BootOptionList, GetBootOptionStringId, defaultPosition);
}

void BuildDriverOrderOptions(CONTROL_RECORD& control, size_t defaultPosition) {
  OfferList(control, DriverOptionList, GetDriverOptionStringId, defaultPosition);
}

void BuildLegacyGroupOptions(CONTROL_RECORD& control, size_t defaultPosition) {
  const BOOT_OPTION* group = CurrentLegacyGroup();
  if (!group) return;
  std::vector<IfrOption> options;
  for (const auto& [index, name] : group->devices)
    options.push_back({ScratchString(control.handle, ScratchSlot::FirstLegacyDevice + index, name), index});
  if (Offer(control, std::move(options), defaultPosition, FreeBootOptionNumber) && control.Is(ControlType::OneOf)) {
    SetControlVarOffset(control, IfrGetVarOffset(control) + group->groupOffset + LEGACY_ORDER_GROUP::kHeaderSize);
  }
}

void BuildLanguageOptions(CONTROL_RECORD& control) {
  std::vector<IfrOption> options;
  for (const LANGUAGE_ENTRY& language : LanguageList) options.push_back({language.nameId, options.size()});
  if (!ExpandControlOpcodes(control, options) || control.handle == kOwnStrings) return;

  const auto moved = [&control](EFI_STRING_ID id, uint32_t slot) {
    const EFI_STRING_ID copy = ScratchString(kOwnStrings, slot, u" ");
    for (const LANGUAGE_ENTRY& language : LanguageList)
      SetHiiString(kOwnStrings, copy, language.code, GetHiiString(control.handle, id, language.code).value_or(u""));
    return copy;
  };
  SetControlPrompt(control, moved(control.prompt, ScratchSlot::LanguagePrompt));
  SetControlHelp(control, moved(control.help, ScratchSlot::LanguageHelp));
  control.handle = kOwnStrings;
}

[[nodiscard]] EFI_STATUS DeleteBootOption(uint16_t number) {
  RETURN_IF_ERROR(Delete(BootOptionList, number));
  RETURN_IF_ERROR(SetVarCacheValue(Var::BootEntryCount, 0, BytesOf(GetBootEntryCount())));
  Inform(Text(Str::Success), Text(Str::BootOptionDeleted));
  return EFI_SUCCESS;
}

[[nodiscard]] EFI_STATUS DeleteDriverOption(uint16_t number) {
  RETURN_IF_ERROR(Delete(DriverOptionList, number));
  Inform(Text(Str::Success), Text(Str::DriverOptionDeleted));
  return EFI_SUCCESS;
}

}  // namespace engine
