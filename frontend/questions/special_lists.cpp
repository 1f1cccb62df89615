#include "frontend/questions/special_lists.h"

#include "engine/core/boot/order_questions.h"
#include "engine/core/drive_security.h"
#include "engine/core/driver_health.h"
#include "engine/core/strings.h"
#include "engine/core/var_cache.h"
#include "engine/forms/callbacks.h"
#include "engine/forms/control_editing.h"
#include "engine/forms/publishers.h"
#include "engine/forms/special_controls.h"
#include "frontend/questions/question_items.h"
#include "platform/algorithm.h"
#include "platform/device_path.h"
#include "platform/print.h"
#include "platform/text.h"

namespace frontend {
namespace {

using engine::BOOT_OPTION;
using engine::CONTROL_RECORD;
using engine::ControlType;
using engine::SpecialCondition;
using Prompt = std::optional<std::u16string>;

#pragma pack(push, 1)
/// The drive list is a count, two spare bytes, and these.
struct DRIVE_LIST_ENTRY {
  static constexpr size_t kFirst = 4;

  EFI_HII_HANDLE handle;
  EFI_STRING_ID prompt, help;
};
#pragma pack(pop)
static_assert(sizeof(DRIVE_LIST_ENTRY) == 12);

struct LegacyGroupName {
  uint16_t deviceType;
  SetupString name;
};

constexpr uint16_t kHardDriveType = 2;
constexpr LegacyGroupName kLegacyGroupNames[] = {
    {1, Str::FloppyPriorities},  {kHardDriveType, Str::HardDrivePriorities},
    {3, Str::OpticalPriorities}, {4, Str::PcmciaPriorities},
    {5, Str::UsbPriorities},     {6, Str::NetworkPriorities},
    {0x80, Str::BevPriorities},
};

engine::PageIndex gDynamicPageParent = engine::kRootPage;

size_t CountElements(const SpecialCondition& list) {
  if (list.variable == Var::LanguageCodes) return 1;
  if (list.variable == Var::DriveList) engine::RefreshVarCacheEntry(list.variable);
  return engine::GetVarCacheAs<uint16_t>(list.variable).value_or(0);
}

/// The n-th element of a range that passes `test`, or null.
template <typename Range, typename Test>
auto* FindNth(Range& range, size_t n, Test test) {
  return FindIf(range, [&](const auto& element) { return test(element) && n-- == 0; });
}

Prompt LegacyGroupPrompt(size_t n) {
  const BOOT_OPTION* group =
      FindNth(engine::BootOptionList.options, n, [](const BOOT_OPTION& option) { return option.IsLegacy(); });
  if (!group || group->Hidden()) return std::nullopt;
  const uint16_t type = ReadAt<uint16_t>(group->path.View(), sizeof(EFI_DEVICE_PATH_PROTOCOL)).value_or(0);
  if (type == kHardDriveType && group->name == u"USB") return engine::Text(Str::UsbPriorities);
  const LegacyGroupName* known = FindBy(kLegacyGroupNames, &LegacyGroupName::deviceType, type);
  return engine::Text(known ? known->name : Str::UnknownPriorities);
}

Prompt Adopt(CONTROL_RECORD& link, EFI_HII_HANDLE strings, EFI_STRING_ID prompt, EFI_STRING_ID help) {
  link.handle = strings;
  if (!engine::SetControlPrompt(link, prompt) || !engine::SetControlHelp(link, help)) return std::nullopt;
  return PromptOf(link);
}

/// Where the page's formset came in. A formset that its driver rebuilds keeps that place, though its pages may move.
size_t ArrivalOf(const engine::PAGE_RECORD& page) {
  const auto& formSets = engine::Model().formSets;
  const auto entry = std::find_if(formSets.begin(), formSets.end(),
                                  [&](const engine::FORMSET_ENTRY& formSet) { return formSet.handle == page.handle; });
  return std::distance(formSets.begin(), entry);
}

/// A network driver publishes a formset of the same title for each card and each of its VLANs.
std::u16string CardOf(EFI_HII_HANDLE handle) {
  constexpr uint8_t kVlanNode = 0x14;
  constexpr size_t kEthernetAddressSize = 6;
  const auto path = engine::GetHandleDevicePath(handle);
  const auto mac = path ? path->Find<MAC_ADDR_DEVICE_PATH>() : std::nullopt;
  if (!mac) return {};
  std::u16string card = u" (MAC:";
  for (size_t i = 0; i < kEthernetAddressSize; ++i) card += Format(i == 0 ? u"%02X" : u":%02X", mac->MacAddress[i]);
  for (const DevicePathNode& node : path->Nodes()) {
    const auto vlan = node.Is(MESSAGING_DEVICE_PATH, kVlanNode) ? ReadAt<uint16_t>(node.Payload()) : std::nullopt;
    if (vlan) card += Format(u" VLAN %u", *vlan);
  }
  return card + u")";
}

Prompt LinkToDynamicPage(CONTROL_RECORD& link, size_t n) {
  std::vector<engine::PAGE_RECORD*> pages;
  for (engine::PAGE_RECORD& page : engine::Model().pages) {
    if (page.flags.dynamic && page.handle) pages.push_back(&page);
  }
  std::stable_sort(pages.begin(), pages.end(),
                   [](const auto* a, const auto* b) { return ArrivalOf(*a) < ArrivalOf(*b); });
  if (n >= pages.size()) return std::nullopt;
  engine::PAGE_RECORD* page = pages[n];
  page->parent = link.page;
  link.targetPage = page->index;
  const auto formSet = engine::FindPageByHiiHandle(page->handle);
  const Prompt title = Adopt(link, page->handle, page->title, formSet ? formSet->help : 0);
  return title ? std::optional(*title + CardOf(page->handle)) : std::nullopt;
}

Prompt LinkToDriversDrive(CONTROL_RECORD& link, size_t n) {
  const auto drive = ReadAt<DRIVE_LIST_ENTRY>(engine::CachedVariable(Var::DriveList),
                                              DRIVE_LIST_ENTRY::kFirst + n * sizeof(DRIVE_LIST_ENTRY));
  return drive ? Adopt(link, drive->handle, drive->prompt, drive->help) : std::nullopt;
}

Prompt DrivePrompt(size_t n) {
  const EFI_STRING_ID name = engine::UpdateIdeSecDev(n);
  if (name == 0) return std::nullopt;
  engine::SelectDrive(n);
  return engine::GetHiiString(engine::GetDriveEntry(n)->hiiHandle, name);
}

/// Makes a link lead to the n-th element. Nothing when there is none.
Prompt TailorLink(CONTROL_RECORD& link, SpecialKind kind, size_t n) {
  switch (kind) {
    case SpecialKind::BootEntry: return engine::GetBootEntryName(n);
    case SpecialKind::DriverCallback: return LinkToDriversDrive(link, n);
    case SpecialKind::LegacyGroup: return LegacyGroupPrompt(n);
    case SpecialKind::DriveSecurity: return DrivePrompt(n);
    case SpecialKind::DynamicPage: return LinkToDynamicPage(link, n);
    case SpecialKind::HealthDriver: return engine::GetDriverHealthDriverText(n);
    case SpecialKind::HealthController: return engine::GetDriverHealthChildText(n);
    default: return PromptOf(link);
  }
}

/// Makes a one-of the question for one position of an order.
Prompt TailorChoice(CONTROL_RECORD& choice, SpecialKind kind, size_t position) {
  std::u16string prompt = NumberedPrompt(PromptOf(choice), position + 1);
  if (!engine::SetControlVarOffset(choice, position * sizeof(uint16_t))) return std::nullopt;
  if (kind == SpecialKind::BootEntry && choice.variable == Var::BootOrder)
    engine::BuildBootOrderOptions(choice, position);
  if (kind == SpecialKind::DriverOrder && choice.variable == Var::DriverOrder)
    engine::BuildDriverOrderOptions(choice, position);
  if (kind == SpecialKind::LegacyGroup) engine::BuildLegacyGroupOptions(choice, position);
  if (kind == SpecialKind::Language && !engine::LanguageList.empty()) engine::BuildLanguageOptions(choice);
  return prompt;
}

bool IsLeftOut(const CONTROL_RECORD& list, VariableIndex counter, size_t n) {
  const bool bootList = counter == Var::BootOptionCount || counter == Var::BootEntryCount;
  if (bootList && !list.Is(ControlType::OneOf) && engine::IsBootEntryDisabled(n, false, true)) return true;
  // The entries of the other boot list are not the options one for one; a hidden one has no name there.
  if (counter != Var::BootOptionCount && counter != Var::DriverOptionCount) return false;
  const auto& options = (bootList ? engine::BootOptionList : engine::DriverOptionList).options;
  return n < options.size() && options[n].Hidden();
}

}  // namespace

bool IsSpecialList(const CONTROL_RECORD& control) { return engine::GetSpecialControlValue(control) == kSpecialList; }

bool IsHealthList(const CONTROL_RECORD& control) {
  const std::optional<SpecialCondition> special = engine::FindSpecialCondition(control);
  const SpecialKind kind = special ? special->record->kind : SpecialKind::None;
  return IsSpecialList(control) && (kind == SpecialKind::HealthDriver || kind == SpecialKind::HealthController);
}

std::vector<ListElement> ExpandListControl(const CONTROL_RECORD& list) {
  const SpecialCondition special = *engine::FindSpecialCondition(list);
  const SpecialKind kind = special.record->kind;
  // What is written on the way is not the user's doing.
  const ScopedValue unchanged(engine::Caches().valuesChanged, false);
  if (special.record->flags.callDriverFirst)
    // The driver's own answer is told by the driver; the list is made either way.
    (void)engine::CallSpecialControlCallback(list.handle, kNotSpecial, *special.record);
  if (kind == SpecialKind::DynamicPage) gDynamicPageParent = list.page;

  std::vector<ListElement> elements;
  const bool isChoice = list.Is(ControlType::OneOf);
  for (size_t n = 0, count = CountElements(special); n < count; ++n) {
    if (IsLeftOut(list, special.variable, n)) continue;
    auto copy = std::make_unique<CONTROL_RECORD>(list);
    const size_t element = isChoice ? elements.size() : n;
    if (!engine::SetSpecialControlValue(*copy, element)) continue;
    Prompt prompt = isChoice                    ? TailorChoice(*copy, kind, element)
                    : list.Is(ControlType::Ref) ? TailorLink(*copy, kind, n)
                                                : PromptOf(list);
    if (prompt) elements.push_back({std::move(copy), std::move(*prompt)});
  }
  return elements;
}

std::u16string NumberedPrompt(std::u16string_view prompt, size_t number) {
  for (size_t start = prompt.find(u'%'); start != prompt.npos; start = prompt.find(u'%', start + 1)) {
    const size_t end = prompt.find_first_not_of(u"-0123456789l", start + 1);
    if (end == prompt.npos || !Contains(std::u16string_view(u"duxX"), prompt[end])) continue;
    return std::u16string(prompt.substr(0, start)) +
           Format(prompt[end] == u'd' || prompt[end] == u'u' ? u"%d" : u"%x", number) +
           std::u16string(prompt.substr(end + 1));
  }
  return std::u16string(prompt);
}

engine::PageIndex DynamicPageParentIndex() { return gDynamicPageParent; }

}  // namespace frontend
