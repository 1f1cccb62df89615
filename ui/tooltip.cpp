#include "ui/tooltip.h"

#include "ui/scale.h"

namespace ui {
namespace {

constexpr int kTextInset = 3, kFontSize = 12, kFirstSize = 100;

}  // namespace

CTooltip::CTooltip(CView& parent) : CElement(parent), text_(Make<CTextView>(GetView())) {
  text_.fontSize = ScaleY(kFontSize);
  text_.SetColor(kit::kBlack);
  text_.GetView().SetAutoHeight(true);
  text_.GetView().SetPosition(kTextInset, kTextInset);
  GetView().SetSize(kFirstSize, kFirstSize);
  GetView().SetBackgroundColor(kit::kWhite);
  GetView().SetVisible(false);
}

void CTooltip::SetText(std::u16string_view text) {
  text_.SetText(text);
  GetView().SetSize(text_.GetView().GetWidth() + 2 * kTextInset, text_.GetView().GetHeight() + 2 * kTextInset);
}

void CTooltip::OnWidthChanged() { text_.GetView().SetWidth(GetView().GetWidth() - 2 * kTextInset); }

}  // namespace ui
