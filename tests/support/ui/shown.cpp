/*
 * Finds the texts in sight by walking the view tree depth first, each parent before its children.
 * Both lookups use this one walk, and its order is back to front. Without a root view the walk is
 * skipped and the result is empty.
 */
#include "tests/support/ui/shown.h"

#include "ui/screen.h"

namespace host {
namespace {

void Collect(const ui::CView* view, std::vector<ui::CTextView*>& texts) {
  auto* text = ui::ElementAs<ui::CTextView>(view);
  // The middle decides: a text that has just an edge in the covered area is left out.
  if (text && !text->GetText().empty() && view->GetCoveredArea().Contains(MiddleOf(*view))) texts.push_back(text);
  for (const ui::CView& child : view->Children()) Collect(&child, texts);
}

std::vector<ui::CTextView*> TextViews(const ui::CView* under) {
  std::vector<ui::CTextView*> texts;
  if (const ui::CView* top = under ? under : ui::CScreen::GetInstance().RootView()) Collect(top, texts);
  return texts;
}

}  // namespace

std::vector<std::u16string> ShownTexts(const ui::CView* under) {
  std::vector<std::u16string> texts;
  for (const ui::CTextView* view : TextViews(under)) texts.push_back(view->GetText());
  return texts;
}

ui::CTextView* FindShownText(std::u16string_view text, const ui::CView* under) {
  ui::CTextView* found = nullptr;
  // A later match replaces an earlier one, so the front-most wins.
  for (ui::CTextView* view : TextViews(under)) found = view->GetText() == text ? view : found;
  return found;
}

ui::kit::PixelPoint MiddleOf(const ui::CView& view) {
  const ui::kit::PixelRect bounds = view.GetBounds();
  return {bounds.left + bounds.Width() / 2, bounds.top + bounds.Height() / 2};
}

}  // namespace host
