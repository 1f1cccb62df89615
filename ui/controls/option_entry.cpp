#include "ui/controls/option_entry.h"

namespace ui {

COptionEntry::COptionEntry(CView& parent, int width, std::function<void()> onChosen)
    : CLabel(parent), onChosen_(std::move(onChosen)) {
  constexpr int kRightInset = 10;
  GetView().SetWidth(width);
  Text().verticalAlign = Align::Center;
  Text().rightInset = kRightInset;
  Text().SetColor(kit::kWhite);
  SetInteractive(true);
}

void COptionEntry::ApplyProperties(PropertyList properties) {
  CLabel::ApplyProperties(properties);
  Text().GetView().SetAutoHeight(true);
  if (const CView* parent = GetView().GetParent()) Text().GetView().SetWidth(parent->GetWidth());
}

void COptionEntry::Activate() {
  const auto pin = KeepAlive();
  onChosen_();
}

void COptionEntry::SetHighlighted(bool on) {
  focused_ = on;
  UpdateStateAppearance();
}

CFocusableOptionEntry::CFocusableOptionEntry(CView& parent)
    : COptionEntry(parent, parent.GetWidth(), [this] { Report({EventCode::Activated}); }) {}

bool CFocusableOptionEntry::HandleAction(Action action) {
  return action != Action::Tab && action != Action::BackTab && HandlePushAction(action);
}

}  // namespace ui
