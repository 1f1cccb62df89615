#pragma once

#include "engine/core/strings.h"
#include "engine/forms/textui/memo_ctrl.h"
#include "engine/forms/textui/popup.h"
#include "platform/contracts/post_boxes.h"

namespace engine {

struct MsgBoxContent {
  std::u16string title;
  std::u16string text;
  MessageBoxType type = MessageBoxType::Ok;
  /// Stands in the bottom edge of a plain box or a percentage box.
  std::u16string footer;
  MsgBoxStyle style = MsgBoxStyle::Normal;
  /// For `MessageBoxType::OwnButtons`.
  std::vector<std::u16string> buttons;
};

/// A popup with a message, and under it a row of buttons or a percentage bar.
class MsgBox : public Popup {
 public:
  explicit MsgBox(MsgBoxContent content);

  void SetMessage(std::u16string text) { message_.SetText(std::move(text)); }
  void SetPercentage(size_t percentage);
  /// The button that ended the box; `kNoAnswer` while it is open.
  uint8_t Answer() const { return answer_; }

  /// Also flushes the screen.
  [[nodiscard]] EFI_STATUS Draw() override;
  [[nodiscard]] EFI_STATUS HandleAction(const Input& input) override;

  /// Runs until the box has its answer.
  uint8_t RunModal();

 private:
  int ButtonColumn(int button, int labelWidth) const;
  void DrawButtons() const;
  void DrawPercentage() const;

  MessageBoxType kind_;
  MemoCtrl message_;
  std::u16string footer_;
  std::vector<std::u16string> buttons_;
  int selection_ = 0;
  int percentage_ = 0;
  uint8_t answer_ = kNoAnswer;
};

/// Shows a modal box and returns the index of the chosen button.
uint8_t ShowMsgBox(const GUI_MSGBOX_REQUEST& request, MessageBoxType type);

}  // namespace engine
