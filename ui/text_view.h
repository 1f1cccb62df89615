// A view's text, in a font and size of its own, broken into lines at the view's width.
#pragma once

#include "ui/element.h"
#include "ui/text/text_layout.h"

namespace ui {

/// A text in its view's foreground colour. It is drawn once a colour has been set.
class CTextView : public CElement {
 public:
  static constexpr ClassInfo kClass{"CTextView"};

  using CElement::CElement;

  /// Copies the text, and fits a view that sizes itself to it.
  void SetText(std::u16string_view text);
  /// Without its colour escapes.
  const std::u16string& GetText() const { return text_.plain; }
  /// A colour of 0 leaves the one in use.
  void SetColor(Color color);
  /// The lines that the view's width breaks the text into.
  std::vector<std::u16string_view> Lines() const;

  const ClassInfo* GetClassInfo() const override { return &kClass; }
  bool HasContent() const override { return !text_.plain.empty(); }
  void Draw(kit::Canvas& canvas) override;

  // Set these before the text, or invalidate the view afterward.
  int fontSize = 18;
  /// The first font when there is none of this name.
  std::optional<EFI_GUID> fontKey;
  Align horizontalAlign = Align::Start, verticalAlign = Align::Center;
  bool multiLine = true, breakAtWords = true;
  /// A text too long for the view ends in an ellipsis.
  bool ellipsis = false;
  float lineHeightFactor = 1, lineGap = 4;
  int paddingX = 0, paddingY = 0, leftOffset = 0, rightInset = 0;
  /// Blurs the text, in the view's glow style.
  std::optional<int> textGlowRadius;
  /// Behind the text of a padded view.
  int haloSize = 4;
  Color haloColor = 0xFF000000;

 private:
  std::optional<TEXT_LAYOUT> LayoutIn(int width) const;
  void FitViewToText();

  ColoredText text_;
};

}  // namespace ui
