#include "engine/core/post_boxes.h"
#include "engine/core/strings.h"
#include "engine/forms/textui/popup_edit.h"

namespace engine {
namespace {

/// A popup with one labelled field on each row.
class TextBox : public Popup {
 public:
  TextBox(EFI_HII_HANDLE strings, EFI_STRING_ID title, std::span<TEXT_BOX_ITEM> items, TextBoxFilter filter)
      : Popup(Text(strings, title)), filter_(filter) {
    constexpr int kPadding = 12, kTitlePadding = 8, kLabelPadding = 6;
    int labelWidth = 0, fieldWidth = 0;
    for (TEXT_BOX_ITEM& item : items) {
      const std::u16string_view text(item.Text, std::find(item.Text, item.Text + item.MaxLength, 0));
      fields_.push_back({item, Text(strings, item.Label), LineEditor(item.MaxLength, text, Masked{item.Masked})});
      labelWidth = std::max(labelWidth, TextColumns(fields_.back().label));
      fieldWidth = std::max<int>(fieldWidth, item.MaxLength);
    }
    SetDimensions(labelWidth + fieldWidth + kPadding, static_cast<int>(items.size()) + 2);
    fieldIndent_ = labelWidth + kLabelPadding;
    if (TextColumns(title_) > box_.width) {
      box_.width = TextColumns(title_) + kTitlePadding;
      fieldIndent_ = labelWidth + (box_.width - fieldWidth - labelWidth - 2) / 2;
    }
  }

  bool Fits() const { return box_.width + 2 <= ScreenColumns() && box_.height + 2 <= ScreenRows(); }

  [[nodiscard]] EFI_STATUS Run() {
    RememberScreen();
    const CursorKeeper keepCursor;
    Action action;
    while (!result_) {
      // A box that cannot be drawn still takes its answer by key.
      (void)Draw();
      FlushScreen();
      PlaceCursor();
      // An input that the box refuses changes nothing.
      (void)HandleAction(Input::NextKey(action));
    }
    RETURN_IF_ERROR(*result_);
    for (const Field& field : fields_)
      StoreText({field.item.Text, field.item.MaxLength + size_t{1}}, field.editor.Text().View());
    return EFI_SUCCESS;
  }

  [[nodiscard]] EFI_STATUS Draw() override {
    // The field is drawn whether or not the frame was.
    (void)Popup::Draw();
    const int column = box_.column + fieldIndent_;
    for (size_t i = 0; i < fields_.size(); ++i) {
      const Field& field = fields_[i];
      const Attribute attribute = i == focus_ ? kHighlight : colors_;
      DrawAlignedText(box_.column + 1, column - 2, RowOf(i), Alignment::Right, field.label, colors_);
      DrawText(column - 1, RowOf(i), u'[' + std::u16string(field.item.MaxLength, u' ') + u']', colors_);
      DrawRepeated(column, RowOf(i), field.item.MaxLength, u' ', attribute);
      DrawText(column, RowOf(i), FittingPart(field.editor.Shown(), field.item.MaxLength), attribute);
    }
    return EFI_SUCCESS;
  }

  [[nodiscard]] EFI_STATUS HandleAction(const Input& input) override {
    const size_t last = fields_.size() - 1;
    switch (input.KeyCode()) {
      case ActionCode::Select:
        if (focus_ == last) result_ = EFI_SUCCESS;
        [[fallthrough]];
      case ActionCode::Down:
      case ActionCode::Next: focus_ = std::min(focus_ + 1, last); break;
      case ActionCode::Up:
      case ActionCode::Previous: focus_ -= focus_ != 0; break;
      case ActionCode::Home: focus_ = 0; break;
      case ActionCode::End: focus_ = last; break;
      case ActionCode::Escape: result_ = EFI_ABORTED; break;
      case ActionCode::Left:
      case ActionCode::Right: break;
      default:
        if (input.Character() < u' ' || Accepts(input.Character())) fields_[focus_].editor.Type(input);
    }
    return EFI_SUCCESS;
  }

 private:
  struct Field {
    TEXT_BOX_ITEM& item;
    std::u16string label;
    LineEditor editor;
  };

  int RowOf(size_t field) const { return box_.row + 1 + static_cast<int>(field); }

  bool Accepts(char16_t character) const {
    const Field& field = fields_[focus_];
    switch (field.item.Kind) {
      case TextInputKind::Digits: return IsDigit(character);
      case TextInputKind::Letters: return IsLetter(character);
      case TextInputKind::LettersAndDigits: return IsLetter(character) || IsDigit(character);
      case TextInputKind::Filtered: return !filter_ || filter_(focus_, character, field.editor.Text().View().data());
      default: return true;
    }
  }

  void PlaceCursor() const {
    const LineEditor& editor = fields_[focus_].editor;
    if (editor.Text().Full()) return HideCursor();
    ShowCursorAt(box_.column + fieldIndent_ + TextColumns(editor.Shown()), RowOf(focus_), kHighlight);
  }

  std::vector<Field> fields_;
  TextBoxFilter filter_;
  int fieldIndent_ = 0;
  size_t focus_ = 0;
  std::optional<EFI_STATUS> result_;
};

}  // namespace

EFI_STATUS DisplayTextBox(EFI_HII_HANDLE strings, EFI_STRING_ID title, TEXT_BOX_ITEM* items, size_t count,
                          TextBoxFilter filter) {
  if (!strings) return EFI_UNSUPPORTED;
  const auto unusable = [](const TEXT_BOX_ITEM& item) { return !item.Text || item.MaxLength == 0; };
  if (!items || count == 0 || std::any_of(items, items + count, unusable)) return EFI_INVALID_PARAMETER;
  const ApplicationTpl letInputIn;
  TextBox box(strings, title, {items, count}, filter);
  return box.Fits() ? box.Run() : EFI_UNSUPPORTED;
}

}  // namespace engine
