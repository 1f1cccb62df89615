#include "engine/forms/textui/page_control.h"

#include "engine/core/screen/layout.h"
#include "engine/forms/callbacks.h"
#include "engine/forms/control_values.h"
#include "engine/forms/ifr_fields.h"
#include "engine/forms/textui/msg_box.h"

namespace engine {
namespace {

int ValueColumn() { return static_cast<int>(gLayout.promptWidth); }
int PromptWidth() { return ValueColumn() - static_cast<int>(gLayout.indent + gLayout.valueGap); }

}  // namespace

int ControlWidthIn(const Area& frame) { return frame.width - static_cast<int>(gLayout.indent) - 2; }

bool PageControl::Visible() const {
  const ControlState state = EvaluateControlConditions(record_);
  return state == ControlState::Shown || state == ControlState::Greyed;
}

EFI_STATUS PageControl::SetFocus(bool focused) {
  if (focused && EvaluateControlConditions(record_) != ControlState::Shown) return EFI_UNSUPPORTED;
  focused_ = focused;
  return EFI_SUCCESS;
}

EFI_STATUS PageControl::Draw() {
  const ControlState state = EvaluateControlConditions(record_);
  greyed_ = state == ControlState::Greyed;
  if (state != ControlState::Shown && !greyed_) return EFI_UNSUPPORTED;
  Paint();
  MarkAreaDirty(box_);
  return greyed_ ? kDrawnGreyed : EFI_SUCCESS;
}

EFI_STATUS PageControl::HandleAction(const Input& input) {
  if (input.IsTick()) return CountTick();
  const bool usable = focused_ && EvaluateControlConditions(record_) == ControlState::Shown;
  return usable && (input.Key() || input.Pointer()) ? OnInput(input) : EFI_UNSUPPORTED;
}

EFI_STATUS PageControl::CountTick() {
  const uint8_t interval = record_.flags.refreshInterval;
  if (interval == 0 || ++ticks_ < interval) return EFI_UNSUPPORTED;
  ticks_ = 0;
  return OnRefresh();
}

int PageControl::GetControlHeight(const Area& frame) { return WrappedRows(Prompt(), ControlWidthIn(frame)); }

ActionCode PageControl::CodeOf(const Input& input) const {
  return input.Pointer() && !box_.Contains(*input.Pointer()) ? ActionCode::None : input.Code();
}

std::u16string PageControl::Prompt() const { return Text(record_.handle, record_.prompt); }

Attribute PageControl::Shade(ColorPair colors) const {
  return greyed_ ? ColorPair{EFI_DARKGRAY, colors.background} : colors;
}

EFI_STATUS ValueControl::HandleAction(const Input& input) {
  const bool refused = input.IsTick() ? editing_ || host_.IsPageEditing() : record_.flags.readOnly;
  return refused ? EFI_UNSUPPORTED : PageControl::HandleAction(input);
}

int ValueControl::GetControlHeight(const Area&) { return WrappedRows(Prompt(), PromptWidth()); }

EFI_STATUS ValueControl::OnRefresh() { return RefreshControlValue(record_); }

void ValueControl::PaintPrompt() const {
  DrawTextIn(PromptAreaOf(box_), Prompt(), focused_ ? palette_.focusedPrompt : Shade(palette_.prompt));
}

Area PromptAreaOf(const Area& control) { return {control.column, control.row, PromptWidth(), control.height}; }
Area ValueAreaOf(const Area& control) {
  return {control.column + ValueColumn(), control.row, control.width - ValueColumn(), control.height};
}
int ValueWidthIn(const Area& frame) { return ControlWidthIn(frame) - ValueColumn(); }

bool ValueControl::Report(Bytes value) {
  return ChangeQuestion(record_, {.write = [&] { return host_.OnValueChanged(record_, value); }}).stands;
}

bool ValueControl::ReportNumber(uint64_t number) {
  const size_t width = record_.flags.bitField ? kBitFieldValueWidth : IfrGetQuestionWidth(record_.question);
  return Report(BytesOf(number).first(std::min(width, sizeof number)));
}

void ShowError(SetupString message) { ShowMsgBox(BoxOf(Str::Error, message), MessageBoxType::Ok); }

}  // namespace engine
