#pragma once

#include <deque>

#include "engine/forms/textui/frame.h"
#include "engine/forms/textui/memo_ctrl.h"

namespace engine {

/// One form on the whole screen: title, tabs, controls, help, navigation help and footer.
class Page : public Object {
 public:
  Page(const PAGE_RECORD& record, ControlHost& host);

  Frame& Controls() const { return *controls_; }

  [[nodiscard]] EFI_STATUS Draw() override;
  /// Offers the input to each frame until one takes it.
  [[nodiscard]] EFI_STATUS HandleAction(const Input& input) override;

 private:
  void FillFrameByType(Frame& frame, ControlHost& host);
  void AddExitItems(ControlHost& host);
  void DrawBody() const;

  const PAGE_RECORD& record_;
  std::deque<CONTROL_RECORD> exitItems_;
  std::deque<Frame> frames_;
  Frame* controls_ = nullptr;
  MemoCtrl *title_ = nullptr, *help_ = nullptr, *navigationHelp_ = nullptr, *footer_ = nullptr;
};

}  // namespace engine
