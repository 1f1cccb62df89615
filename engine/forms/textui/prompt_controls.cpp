#include "engine/forms/textui/prompt_controls.h"

#include "engine/core/settings/special_actions.h"
#include "engine/core/strings.h"
#include "engine/forms/callbacks.h"
#include "engine/forms/control_values.h"
#include "engine/forms/ifr_fields.h"
#include "engine/forms/textui/memo_ctrl.h"

namespace engine {

void LabelCtrl::Paint() { DrawTextIn(box_, Prompt(), focused_ ? palette_.focusedValue : Shade(palette_.value)); }

EFI_STATUS LabelCtrl::OnInput(const Input& input) {
  return CodeOf(input) == ActionCode::Select ? Activate() : EFI_UNSUPPORTED;
}

EFI_STATUS ResetButtonCtrl::Activate() {
  if (!record_.question.Is(EFI_IFR_RESET_BUTTON_OP)) return EFI_UNSUPPORTED;
  return LoadFormDefaults(record_.page, record_.question.As<EFI_IFR_RESET_BUTTON>().DefaultId);
}

EFI_STATUS ActionCtrl::Activate() {
  // The driver tells its own failure; the action is spent either way.
  (void)RouteActionConfig(record_);
  (void)ChangeQuestion(record_);
  return EFI_SUCCESS;
}

EFI_STATUS ActionCtrl::OnRefresh() {
  // A form marks an action that is to be pressed again and again by this value in its suppress-if.
  constexpr uint16_t kRepeating = 11;
  const bool repeats =
      record_.flags.callback && IfrGetSuppressIfValue(record_.condition, record_.question) == kRepeating;
  return repeats ? CallActionCallback(record_) : EFI_SUCCESS;
}

void SubmenuCtrl::Paint() {
  constexpr std::u16string_view kMark = u"► ";
  const Attribute attribute = focused_ ? palette_.focusedPrompt : Shade(palette_.prompt);
  DrawText(box_.column - TextColumns(kMark), box_.row, kMark, attribute);
  DrawTextIn(box_, box_.height > 1 ? Prompt() : Ellipsized(Prompt(), box_.width), attribute);
}

EFI_STATUS SubmenuCtrl::Activate() {
  const PageIndex target = record_.targetPage;
  host_.OnSubmenuSelected(target, record_.targetQuestionId);
  if (!ChangeQuestion(record_).stands) {
    host_.OnSubmenuSelected(record_.page, 0);
    return EFI_SUCCESS;
  }
  HandleSpecialControlAction(record_);
  // A driver that needs configuring has turned the link to its own form.
  if (record_.targetPage != target) host_.OnSubmenuSelected(record_.targetPage, 0);
  return EFI_SUCCESS;
}

void SubtitleCtrl::Paint() {
  MemoCtrl memo(Prompt());
  memo.SetPosition(box_.column, box_.row);
  memo.SetDimensions(box_.width, box_.height);
  if (const Attribute shade = Shade({}); shade != 0) memo.SetAttributes({shade});
  // A text that cannot be drawn keeps its earlier picture.
  (void)memo.Draw();
}

std::u16string TextCtrl::SecondText() const {
  return record_.question.Is(EFI_IFR_TEXT_OP) ? Text(record_.handle, record_.question.As<EFI_IFR_TEXT>().TextTwo) : u"";
}

int TextCtrl::GetControlHeight(const Area& frame) {
  return std::max(WrappedRows(Prompt(), PromptAreaOf(frame).width), WrappedRows(SecondText(), ValueWidthIn(frame)));
}

void TextCtrl::Paint() {
  DrawTextIn(PromptAreaOf(box_), Prompt(), palette_.remark);
  DrawTextIn(ValueAreaOf(box_), SecondText(), palette_.remark);
}

}  // namespace engine
