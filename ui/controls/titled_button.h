// The looks that the push button and the icon-text button share.
#pragma once

#include "ui/controls/control.h"

namespace ui {

/// The looks that the push button and the icon-text button share: a title on a background image, and an icon.
class CTitledButton : public CPushControl {
 public:
  void ApplyProperties(PropertyList properties) override;
  void BindData(ControlValue value) override;
  CView* GetContentView() override { return &holder_; }
  /// Shows a text without binding it.
  virtual void SetTitle(std::u16string_view text);
  CTextView& Title() const { return title_; }

  void OnActivePathChanged() override { UpdateStateAppearance(); }
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 protected:
  explicit CTitledButton(CView& parent);

  /// Whether the button shows that the focus will come back to it.
  bool OnActivePathOnly(Appearance appearance) const;
  void ShowAppearance(Appearance appearance, Appearance icon);
  /// A faint form of the focused appearance.
  void ShowActivePath(Color titleColor);

 private:
  void ApplyProperty(const WIDGET_PROPERTY& property);
  void ShowDecoration(Appearance appearance, Appearance icon);
  bool HasIcon() const;
  void SetTitleIn(int width, std::u16string_view text);
  void LayOutPlain(std::u16string_view text);
  void LayOutBesideIcon(std::u16string_view text);
  void LayOutUnderIcon(std::u16string_view text);

  CView& icon_;
  CView& holder_;
  CTextView& title_;
  IconMode iconMode_ = IconMode::None;
  int wrapWidth_ = 200;
  Color titleBackground_ = 0, focusedTitleBackground_ = 0;
};

}  // namespace ui
