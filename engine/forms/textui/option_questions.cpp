#include "engine/forms/textui/option_questions.h"

#include "engine/core/boot/legacy_groups.h"
#include "engine/core/strings.h"
#include "engine/core/var_cache.h"
#include "engine/forms/control_values.h"
#include "engine/forms/ifr_fields.h"

namespace engine {
namespace {

std::u16string Bracketed(std::u16string_view text, int columns = INT32_MAX) {
  return u'[' + Ellipsized(text, columns - 2) + u']';
}

bool IsOptionOrder(VariableIndex variable) { return variable == Var::BootOrder || variable == Var::DriverOrder; }

}  // namespace

std::u16string PopupSelCtrl::OptionText(size_t option) const {
  return option < options_.list.size() ? Text(options_.handle, options_.list[option].text) : u"";
}

std::optional<size_t> PopupSelCtrl::OptionWith(std::optional<uint64_t> value) const {
  return IndexIf(options_.list, [value](const IfrOption& option) { return option.value == value; });
}

void PopupSelCtrl::Reload(Repair repair) {
  options_ = IfrGetOptions(record_);
  const auto value = ReadControlNumber(record_);
  const auto found = OptionWith(value);
  current_ = found.value_or(0);
  if (repair == Repair::Yes && value && !found && !options_.list.empty() && !IsOptionOrder(record_.variable))
    RepairValue();
}

/// A value that no option has gives way to the default, or else to the smallest option.
void PopupSelCtrl::RepairValue() {
  std::optional<size_t> option;
  if (uint64_t standard = 0; record_.DefaultWidth() != 0) {
    const MutableBytes field = MutableBytesOf(standard).first(GetControlValueWidth(record_));
    if (!EFI_ERROR(ReadStandardDefault(record_, field))) option = OptionWith(standard);
  }
  const auto smallest = std::min_element(options_.list.begin(), options_.list.end(),
                                         [](const auto& a, const auto& b) { return a.value < b.value; });
  current_ = option.value_or(smallest - options_.list.begin());
  // The option is shown either way; a value that cannot be cached is repaired again at the next look.
  (void)WriteControlNumber(record_, options_.list[current_].value);
}

int PopupSelCtrl::GetControlHeight(const Area& frame) {
  Reload(Repair::No);
  return std::max(ValueControl::GetControlHeight(frame),
                  WrappedRows(Bracketed(OptionText(current_)), ValueWidthIn(frame)));
}

void PopupSelCtrl::Paint() {
  Reload(Repair::Yes);
  PaintPrompt();
  const Area area = ValueAreaOf(box_);
  BlankArea(area, palette_.value);
  DrawTextIn(area, Bracketed(OptionText(current_), area.height > 1 ? INT32_MAX : area.width), ValueColors());
}

EFI_STATUS PopupSelCtrl::OnInput(const Input& input) {
  if (list_) {
    const EFI_STATUS status = OnListInput(input);
    if (listClosed_) {
      list_.reset();
      editing_ = false;
      OnListClosed(picked_);
    }
    return status;
  }
  Reload(Repair::Yes);
  if (options_.list.empty()) return EFI_UNSUPPORTED;
  const ActionCode code = CodeOf(input);
  if (code == ActionCode::Increase || code == ActionCode::Decrease) return Step(code == ActionCode::Increase);
  if (code != ActionCode::Select) return EFI_UNSUPPORTED;
  OpenList();
  return list_->Draw();
}

void PopupSelCtrl::OpenList() {
  std::vector<LISTBOX_ITEM> items;
  for (size_t option = 0; option < options_.list.size(); ++option) items.push_back({OptionText(option)});
  list_ = std::make_unique<ListBox>(Prompt(), std::move(items));
  list_->Select(static_cast<int>(current_));
  list_->SetCallback([this](std::optional<int> picked) {
    listClosed_ = true;
    picked_ = picked;
  });
  listClosed_ = false;
  editing_ = true;
}

void PopupSelCtrl::OnListClosed(std::optional<int> picked) {
  if (picked && static_cast<size_t>(*picked) != current_) ReportNumber(options_.list[*picked].value);
}

EFI_STATUS PopupSelCtrl::Step(bool plus) {
  if (IsOptionOrder(record_.variable) || record_.variable == Var::LegacyOrder) {
    ReportNumber(OrderNeighbour(plus));
  } else {
    const size_t count = options_.list.size();
    ReportNumber(options_.list[(current_ + (plus ? 1 : count - 1)) % count].value);
  }
  return EFI_SUCCESS;
}

/// Choosing the entry beside this one makes the two change places.
uint16_t PopupSelCtrl::OrderNeighbour(bool before) const {
  const size_t offset = IfrGetVarOffset(record_);
  if (record_.variable == Var::LegacyOrder)
    return GetLegacyOrderNeighbour(offset, before).value_or(options_.list[current_].value);
  const OptionList& list = record_.variable == Var::BootOrder ? BootOptionList : DriverOptionList;
  const auto entryAt = [this](size_t position) {
    return GetVarCacheAs<uint16_t>(record_.variable, position * sizeof(uint16_t)).value_or(0);
  };
  const size_t position = offset / sizeof(uint16_t);
  const uint16_t own = entryAt(position);
  if (own == list.freeNumber) return own;
  if (before) return position == 0 ? own : entryAt(position - 1);
  return position + 1 < list.options.size() && entryAt(position + 1) != list.freeNumber ? entryAt(position + 1) : own;
}

void OrdListCtrl::Reload(Repair) {
  options_ = IfrGetOptions(record_);
  auto& entries = options_.list;
  const size_t elementSize = IfrGetElementInfo(record_).size;
  std::vector<uint8_t> stored(GetControlValueWidth(record_));
  // A value that cannot be read matches no option, and the smallest is shown.
  (void)ReadControlValue(record_, stored);

  auto placed = entries.begin();
  ByteReader elements(stored);
  while (const auto element = elements.Take(elementSize)) {
    const auto entry = std::find_if(placed, entries.end(), [&](const IfrOption& option) {
      return SameBytes(BytesOf(option.value).first(elementSize), *element);
    });
    if (entry != entries.end()) std::iter_swap(placed++, entry);
  }
}

int OrdListCtrl::GetControlHeight(const Area& frame) {
  Reload(Repair::No);
  return std::max(ValueControl::GetControlHeight(frame),
                  static_cast<int>(options_.list.size()));  // NOLINT(bugprone-parent-virtual-call)
}

void OrdListCtrl::Paint() {
  Reload(Repair::No);
  PaintPrompt();
  const Area area = ValueAreaOf(box_);
  for (int entry = 0; entry < std::min(area.height, static_cast<int>(options_.list.size())); ++entry) {
    DrawText(area.column, area.row + entry, Bracketed(OptionText(entry), area.width), ValueColors());
  }
}

ActionCode OrdListCtrl::DragCode(const Input& input) {
  const Action::Pointer& pointer = *input.Pointer();
  if (!list_->Box().Contains(pointer)) return ActionCode::None;
  const int distance = static_cast<int>(pointer.row) - list_->SelectedRow();
  dragging_ = input.Code() == ActionCode::PointerDrag && (dragging_ || distance == 0);
  if (!dragging_ || distance == 0) return ActionCode::None;
  return distance < 0 ? ActionCode::Increase : ActionCode::Decrease;
}

EFI_STATUS OrdListCtrl::OnListInput(const Input& input) {
  const ActionCode code = input.Pointer() ? DragCode(input) : input.Code();
  const int from = list_->Selection();
  if (code != ActionCode::Increase && code != ActionCode::Decrease) {
    // An input that the list refuses changes nothing.
    (void)list_->HandleAction(input);
  } else if (list_->MoveSelectedEntry(code == ActionCode::Increase ? -1 : 1)) {
    std::swap(options_.list[from], options_.list[list_->Selection()]);
  }
  current_ = list_->Selection();
  return EFI_SUCCESS;
}

void OrdListCtrl::OnListClosed(std::optional<int>) {
  const bool bootOrder = record_.variable == Var::BootOrder || record_.variable == Var::LegacyOrder;
  const size_t elementSize = bootOrder ? sizeof(uint16_t) : IfrGetElementInfo(record_).size;
  ByteWriter order;
  for (const IfrOption& entry : options_.list) order.Append(BytesOf(entry.value).first(elementSize));
  std::vector<uint8_t> value = order.Take();
  if (!bootOrder) value.resize(GetControlValueWidth(record_));
  Report(value);
}

}  // namespace engine
