#pragma once

#include "engine/forms/textui/control.h"

namespace engine {

/// White on black: the chosen button or entry of a popup.
inline constexpr Attribute kHighlight = EFI_WHITE;

/// A framed box with a title, which centres itself on the screen whenever it is drawn.
class Popup : public Control {
 public:
  explicit Popup(std::u16string title);
  ~Popup() override { RestoreTextScreen(std::move(covered_)); }

  [[nodiscard]] EFI_STATUS Draw() override;
  /// When the popup ends, the screen stays as it is then.
  void LeaveScreenAsItIs() { covered_.reset(); }

 protected:
  /// What the screen shows now comes back when the popup ends.
  void RememberScreen() { covered_ = SaveTextScreen(); }
  /// Takes the centre of the screen, cut to what fits there.
  void Center();
  virtual void DrawTitle(int row) const { DrawCaption(title_, row); }
  /// A text between two blanks in the middle of a row, cut to the box.
  void DrawCaption(std::u16string_view text, int row) const;

  std::u16string title_;
  /// With bands, the title stands above the box and `notes_` below it, each in a frame of its own.
  bool banded_ = false;
  std::u16string notes_;

 private:
  int BandAbove() const;
  int BandBelow() const;
  void DrawBanded() const;

  PoolPtr<TEXT_SCREEN> covered_;
};

}  // namespace engine
