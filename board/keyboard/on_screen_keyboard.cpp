#include "board/keyboard/on_screen_keyboard.h"

#include "board/keyboard/painter.h"
#include "platform/algorithm.h"
#include "platform/contracts/on_screen_keyboard.h"
#include "platform/protocol.h"

namespace board {
namespace {

constexpr size_t kAboveBottomEdge = 2;

class OnScreenKeyboard : public ON_SCREEN_KEYBOARD_PROTOCOL {
 public:
  OnScreenKeyboard()
      : ON_SCREEN_KEYBOARD_PROTOCOL{.Initialize = Thunk<&OnScreenKeyboard::OnInitialize>,
                                    .Show = Thunk<&OnScreenKeyboard::OnShow>,
                                    .Hide = Thunk<&OnScreenKeyboard::OnHide>,
                                    .SetInputMode = Thunk<&OnScreenKeyboard::OnSetInputMode>,
                                    .GetSize = Thunk<&OnScreenKeyboard::OnGetSize>,
                                    .SetPosition = Thunk<&OnScreenKeyboard::OnSetPosition>,
                                    .GetPosition = Thunk<&OnScreenKeyboard::OnGetPosition>,
                                    .SetPointerProtocol = Thunk<&OnScreenKeyboard::OnSetPointer>,
                                    .Close = Thunk<&OnScreenKeyboard::OnClose>,
                                    .SetGraphicsOutput = Thunk<&OnScreenKeyboard::OnSetGraphics>,
                                    .GetPixels = Thunk<&OnScreenKeyboard::OnGetPixels>} {}

  // A key types when it is let go: it may close the keyboard, and the press must not land on what lies beneath.
  std::optional<EFI_INPUT_KEY> Poll() {
    if (!Visible) return std::nullopt;
    const auto [key, down] = ReadPointer();
    const bool wasDown = std::exchange(down_, down);
    if (down && !wasDown) Press(key);
    if (!pressed_ || (down && key == pressed_)) return std::nullopt;

    const SoftKey& released = *pressed_;
    Press(nullptr);
    if (key != &released) return std::nullopt;
    const EFI_INPUT_KEY stroke = released.Stroke(shifted_);
    SetShifted(released.Is(KeyFace::Shift) && !shifted_);
    return released.Is(KeyFace::Shift) ? std::nullopt : std::optional(stroke);
  }

 private:
  struct Corner {
    uint32_t x, y;
  };
  struct Touch {
    const SoftKey* key;
    bool down;
  };

  [[nodiscard]] EFI_STATUS OnInitialize() { return OnSetInputMode(KeyboardInputMode::Reset); }

  [[nodiscard]] EFI_STATUS OnClose() {
    Visible = false;
    pointer_ = nullptr;
    pressed_ = nullptr;
    moved_.reset();
    layout_ = {};
    painter_ = {};
    return EFI_SUCCESS;
  }

  [[nodiscard]] EFI_STATUS OnShow() {
    if (layout_.keys.empty()) return EFI_NOT_READY;
    RETURN_IF_ERROR(painter_.Begin(layout_));
    Visible = true;
    DrawAllKeys();
    return EFI_SUCCESS;
  }

  [[nodiscard]] EFI_STATUS OnHide() {
    if (std::exchange(Visible, false)) Blt(nullptr, 0, 0, layout_.width, layout_.height);
    return EFI_SUCCESS;
  }

  [[nodiscard]] EFI_STATUS OnSetInputMode(KeyboardInputMode mode) {
    const bool wasVisible = Visible;
    // Hiding only draws; the layout below changes whether or not it could.
    (void)OnHide();
    layout_ = mode == KeyboardInputMode::Numeric ? NumericKeyLayout() : FullKeyLayout();
    pressed_ = nullptr;
    shifted_ = false;
    return wasVisible ? OnShow() : EFI_SUCCESS;
  }

  [[nodiscard]] EFI_STATUS OnGetSize(uint32_t* width, uint32_t* height) {
    if (!width || !height) return EFI_INVALID_PARAMETER;
    *width = layout_.width;
    *height = layout_.height;
    return EFI_SUCCESS;
  }

  [[nodiscard]] EFI_STATUS OnSetPosition(uint32_t, uint32_t y, uint32_t x) {
    moved_ = {x, y};
    return EFI_SUCCESS;
  }

  [[nodiscard]] EFI_STATUS OnGetPosition(uint32_t, uint32_t* y, uint32_t* x) {
    if (!y || !x) return EFI_INVALID_PARAMETER;
    *x = Position().x;
    *y = Position().y;
    return EFI_SUCCESS;
  }

  [[nodiscard]] EFI_STATUS OnSetPointer(POINTER_PROTOCOL* pointer) {
    pointer_ = pointer;
    return EFI_SUCCESS;
  }

  [[nodiscard]] EFI_STATUS OnSetGraphics(EFI_GRAPHICS_OUTPUT_PROTOCOL* graphics, bool enable) {
    graphics_ = enable ? graphics : nullptr;
    return EFI_SUCCESS;
  }

  [[nodiscard]] EFI_STATUS OnGetPixels(BltPixel** buffer) {
    if (!buffer || !*buffer) return EFI_INVALID_PARAMETER;
    if (!Visible) return EFI_NOT_READY;
    std::copy(painter_.Picture().pixels.begin(), painter_.Picture().pixels.end(), *buffer);
    return EFI_SUCCESS;
  }

  /// At the bottom, in the middle, until it is moved; and on the screen with either layout.
  Corner Position() const {
    if (!graphics_) return {};
    const auto room = [](size_t screen, size_t own) { return static_cast<uint32_t>(screen - std::min(screen, own)); };
    const EFI_GRAPHICS_OUTPUT_MODE_INFORMATION& mode = *graphics_->Mode->Info;
    const Corner last{room(mode.HorizontalResolution, layout_.width), room(mode.VerticalResolution, layout_.height)};
    if (!moved_) return {last.x / 2, room(last.y, kAboveBottomEdge)};
    return {std::min(moved_->x, last.x), std::min(moved_->y, last.y)};
  }

  Touch ReadPointer() const {
    int32_t x = 0, y = 0, wheel = 0;
    PointerButton button = PointerButton::None;
    if (!pointer_ || EFI_ERROR(pointer_->GetPosition(pointer_, &x, &y, &wheel))) return {};
    pointer_->GetButtonState(pointer_, &button);
    const Corner corner = Position();
    // A double click follows the two clicks that made it, and each of those has typed already.
    return {FindIf(layout_.keys, [&](const SoftKey& key) { return key.Contains(x - corner.x, y - corner.y); }),
            button == PointerButton::Primary};
  }

  void Press(const SoftKey* key) {
    for (const SoftKey* changed : {std::exchange(pressed_, key), key}) {
      if (!changed) continue;
      DrawKey(*changed);
      Blt(painter_.Picture().pixels.data(), changed->x, changed->y, changed->width, changed->height);
    }
  }

  void SetShifted(bool on) {
    if (std::exchange(shifted_, on) != on) DrawAllKeys();
  }

  void DrawKey(const SoftKey& key) {
    painter_.DrawKey(key, shifted_, &key == pressed_ || (shifted_ && key.Is(KeyFace::Shift)));
  }

  void DrawAllKeys() {
    for (const SoftKey& key : layout_.keys) DrawKey(key);
    Blt(painter_.Picture().pixels.data(), 0, 0, layout_.width, layout_.height);
  }

  void Blt(BltPixel* picture, size_t x, size_t y, size_t width, size_t height) const {
    if (!graphics_) return;
    const Corner corner = Position();
    graphics_->Blt(graphics_, picture, EfiBltBufferToVideo, x, y, corner.x + x, corner.y + y, width, height,
                   layout_.width * sizeof(BltPixel));
  }

  POINTER_PROTOCOL* pointer_ = nullptr;
  EFI_GRAPHICS_OUTPUT_PROTOCOL* graphics_ = nullptr;
  KeyLayout layout_;
  KeyPainter painter_;
  std::optional<Corner> moved_;
  const SoftKey* pressed_ = nullptr;
  bool down_ = false, shifted_ = false;
};

OnScreenKeyboard gKeyboard;

}  // namespace

EFI_STATUS InstallOnScreenKeyboard() { return InstallProtocol<ON_SCREEN_KEYBOARD_PROTOCOL>(gKeyboard); }

std::optional<EFI_INPUT_KEY> PollOnScreenKeyboard() { return gKeyboard.Poll(); }

}  // namespace board
