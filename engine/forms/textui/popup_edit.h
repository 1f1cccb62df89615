#pragma once

#include <functional>

#include "engine/forms/textui/popup.h"
#include "platform/secret_text.h"

namespace engine {

enum class Masked : bool { No, Yes };

/// One line of text that is typed at its end. A masked one takes printable ASCII only, and shows stars.
class LineEditor {
 public:
  LineEditor(size_t mostCharacters, std::u16string_view text, Masked masked)
      : text_(mostCharacters, text), saved_(text_), masked_(masked) {}

  /// Backspace or a character. What cannot be typed runs `Hook::KeyRefused`.
  void Type(const Input& key);
  void Accept() { saved_.Assign(text_.View()); }
  /// Goes back to the text as it was last accepted.
  void Revert() { text_.Assign(saved_.View()); }

  const SecretText& Text() const { return text_; }
  /// What the screen may show of the text.
  std::u16string Shown() const;

 private:
  SecretText text_;
  SecretText saved_;
  Masked masked_;
};

/// A popup that edits one line of text.
class PopupEdit : public Popup {
 public:
  /// Enter reports the text, Escape reports null.
  using Callback = std::function<void(const SecretText* text)>;

  PopupEdit(std::u16string title, size_t mostCharacters, std::u16string_view text, Masked masked);

  void SetCallback(Callback callback) { callback_ = std::move(callback); }
  [[nodiscard]] EFI_STATUS Draw() override;
  [[nodiscard]] EFI_STATUS HandleAction(const Input& input) override;

  /// Runs the popup with the console's cursor in it. False when it was left with Escape.
  bool RunModal();
  const SecretText& Text() const { return editor_.Text(); }

 private:
  void DrawTitle(int row) const override;

  LineEditor editor_;
  Callback callback_;
  int titleRows_ = 1;
  Area cursor_;
};

}  // namespace engine
