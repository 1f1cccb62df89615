#include "frontend/on_screen_keyboard.h"

#include "engine/core/strings.h"
#include "frontend/items/page_stack.h"
#include "platform/protocol.h"
#include "platform/uefi/hii.h"
#include "ui/application.h"
#include "ui/application_hooks.h"
#include "ui/controls/keyboard_host.h"
#include "ui/frame_buffer.h"
#include "ui/root_element.h"
#include "ui/screen.h"
#include "ui/theme.h"

namespace frontend {
namespace {

using ui::kit::PixelRect;

struct Overlay {
  POINTER_PROTOCOL* pointer = nullptr;
  EFI_GRAPHICS_OUTPUT_PROTOCOL* graphics = nullptr;
  /// Null until the first use, as is the host.
  ON_SCREEN_KEYBOARD_PROTOCOL* keyboard = nullptr;
  ui::CKeyboardHost* host = nullptr;

  POINTER_PROTOCOL pointerProxy{};
  EFI_GRAPHICS_OUTPUT_PROTOCOL graphicsProxy{};
  bool shownForEditBox = false, putAway = false;
  /// The page on which an edit box put the keyboard up.
  ui::Weak<ITEM_NODE> page;
  /// Where the keyboard was last moved to keep clear of a page. Any other place is the user's, or its own.
  std::optional<ui::kit::PixelPoint> placedAt;
  /// A driver waits for a key, and has the keyboard.
  bool servingDriver = false;
  /// Whether the keyboard was up for an edit box before the driver had it.
  bool upBeforeDriver = false;
  /// What the driver drew over the page, in front of the page, so that neither the keyboard nor the cursor wipes it
  /// out. Null when it drew nothing.
  ui::CView* driversDrawing = nullptr;
};
Overlay gOverlay;

bool IsKeyboardVisible() { return gOverlay.host && gOverlay.keyboard->Visible; }

/// The edges belong to the frame.
bool IsOnKeys(int x, int y) {
  if (!IsKeyboardVisible() || gOverlay.host->IsDragging()) return false;
  const PixelRect area = gOverlay.host->KeyboardArea();
  return area.Contains({x, y}) && x != area.left && y != area.top;
}

/// Any of the three may be left out.
[[nodiscard]] EFI_STATUS KeyboardPointerGetPosition(POINTER_PROTOCOL*, int32_t* x, int32_t* y, int32_t* z) {
  if (!IsKeyboardVisible()) return EFI_UNSUPPORTED;
  int32_t at[3] = {};
  EFI_STATUS status = gOverlay.pointer->GetPosition(gOverlay.pointer, &at[0], &at[1], &at[2]);
  if (!EFI_ERROR(status) && !IsOnKeys(at[0], at[1])) status = EFI_NOT_READY;
  if (EFI_ERROR(status)) std::fill(std::begin(at), std::end(at), 0);
  for (size_t i = 0; int32_t * out : {x, y, z}) {
    if (out) *out = at[i];
    ++i;
  }
  return status;
}

[[nodiscard]] EFI_STATUS KeyboardPointerGetButtons(POINTER_PROTOCOL* proxy, PointerButton* button) {
  int32_t x = 0, y = 0, z = 0;
  *button = PointerButton::None;
  RETURN_IF_ERROR(KeyboardPointerGetPosition(proxy, &x, &y, &z));
  return gOverlay.pointer->GetButtonState(gOverlay.pointer, button);
}

/// The real pointer's other members expect its own table.
template <auto kMember, typename Result, typename... Args>
void ForwardToPointer(Result(EFIAPI*& member)(POINTER_PROTOCOL*, Args...)) {
  struct Forwarder {
    static Result EFIAPI Call(POINTER_PROTOCOL*, Args... args) {
      return (gOverlay.pointer->*kMember)(gOverlay.pointer, args...);
    }
  };
  member = Forwarder::Call;
}

template <auto... kMembers>
void ForwardToPointer() {
  (ForwardToPointer<kMembers>(gOverlay.pointerProxy.*kMembers), ...);
}

[[nodiscard]] EFI_STATUS KeyboardGopQueryMode(EFI_GRAPHICS_OUTPUT_PROTOCOL*, uint32_t mode, size_t* size,
                                              EFI_GRAPHICS_OUTPUT_MODE_INFORMATION** info) {
  return gOverlay.graphics->QueryMode(gOverlay.graphics, mode, size, info);
}

[[nodiscard]] EFI_STATUS KeyboardGopSetMode(EFI_GRAPHICS_OUTPUT_PROTOCOL*, uint32_t mode) {
  return gOverlay.graphics->SetMode(gOverlay.graphics, mode);
}

PixelRect RectAt(size_t x, size_t y, size_t width, size_t height) {
  const auto bounded = [](size_t n) { return static_cast<int>(std::min<size_t>(n, ui::kit::Bitmap::kLongestSide)); };
  return PixelRect::At(bounded(x), bounded(y), bounded(width), bounded(height));
}

/// Copies between `screen` and the rows of a buffer that starts at its corner, as far as it lies on the keyboard.
void TransferKeyboardPixels(const PixelRect& screen, uint8_t* buffer, size_t rowBytes, bool toKeyboard) {
  const ui::kit::Bitmap& picture = gOverlay.host->Pixels();
  if (!picture) return;
  const PixelRect area = gOverlay.host->KeyboardArea();
  const PixelRect shared = screen.Intersection(picture.Bounds().Moved(area.left, area.top));
  for (int y = shared.top; y < shared.bottom && !shared.Empty(); ++y) {
    const std::span pixels = picture.Row(y - area.top).subspan(shared.left - area.left, shared.Width());
    uint8_t* row = buffer + (y - screen.top) * rowBytes + (shared.left - screen.left) * sizeof(uint32_t);
    toKeyboard ? std::memcpy(pixels.data(), row, pixels.size_bytes())
               : std::memcpy(row, pixels.data(), pixels.size_bytes());
  }
}

/// Into the keyboard's picture: all of it, or a patch.
void CaptureKeyboardPixels(const PixelRect& screen, const uint8_t* buffer, size_t rowBytes) {
  TransferKeyboardPixels(screen, const_cast<uint8_t*>(buffer), rowBytes, true);
}

void ReadKeyboardPixels(const PixelRect& screen, uint8_t* buffer, size_t rowBytes) {
  TransferKeyboardPixels(screen, buffer, rowBytes, false);
}

[[nodiscard]] EFI_STATUS KeyboardGopBlt(EFI_GRAPHICS_OUTPUT_PROTOCOL*, EFI_GRAPHICS_OUTPUT_BLT_PIXEL* buffer,
                                        EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation, size_t sourceX, size_t sourceY,
                                        size_t targetX, size_t targetY, size_t width, size_t height, size_t delta) {
  if (!gOverlay.host) return EFI_NOT_FOUND;
  const size_t rowBytes = delta != 0 ? delta : width * sizeof *buffer;
  const auto bufferAt = [&](size_t x, size_t y) { return reinterpret_cast<uint8_t*>(buffer + x) + y * rowBytes; };

  if (operation == EfiBltBufferToVideo) {
    gOverlay.host->GetView().SetVisible(buffer != nullptr);
    if (!buffer) return EFI_SUCCESS;
    gOverlay.host->UpdateFromKeyboard(false);
    CaptureKeyboardPixels(RectAt(targetX, targetY, width, height), bufferAt(sourceX, sourceY), rowBytes);
  } else if (operation == EfiBltVideoToBltBuffer && buffer) {
    ReadKeyboardPixels(RectAt(sourceX, sourceY, width, height), bufferAt(targetX, targetY), rowBytes);
  }
  return EFI_SUCCESS;
}

void BuildProxies() {
  using Pointer = POINTER_PROTOCOL;
  gOverlay.pointerProxy = *gOverlay.pointer;
  ForwardToPointer<&Pointer::Update, &Pointer::SetRange, &Pointer::Start, &Pointer::Hide, &Pointer::SetMode,
                   &Pointer::Stop, &Pointer::SetActivity, &Pointer::IsBusy, &Pointer::OnTurn>();
  gOverlay.pointerProxy.GetPosition = Exported<KeyboardPointerGetPosition>;
  gOverlay.pointerProxy.GetButtonState = Exported<KeyboardPointerGetButtons>;
  gOverlay.graphicsProxy = {Exported<KeyboardGopQueryMode>, Exported<KeyboardGopSetMode>, Exported<KeyboardGopBlt>,
                            gOverlay.graphics->Mode};
}

[[nodiscard]] EFI_STATUS InitOnScreenKeyboard() {
  if (gOverlay.host) return EFI_SUCCESS;
  auto* keyboard = Locate<ON_SCREEN_KEYBOARD_PROTOCOL>();
  gOverlay.graphics = Locate<EFI_GRAPHICS_OUTPUT_PROTOCOL>();
  if (!keyboard || !gOverlay.graphics) return EFI_NOT_FOUND;

  gOverlay.keyboard = keyboard;
  BuildProxies();
  keyboard->SetPointerProtocol(keyboard, &gOverlay.pointerProxy);
  keyboard->SetGraphicsOutput(keyboard, &gOverlay.graphicsProxy, true);
  keyboard->Initialize(keyboard);
  gOverlay.host = &ui::Make<ui::CKeyboardHost>(ui::CRootElement::GetInstance().GetView(), *keyboard);
  gOverlay.host->GetView().SetBackgroundColor(ui::theme::kOutline);
  gOverlay.host->GetView().SetVisible(false);
  return EFI_SUCCESS;
}

void ShowOnScreenKeyboard() {
  gOverlay.host->SetTitle(engine::Text(Str::KeyboardTitle));
  gOverlay.keyboard->Show(gOverlay.keyboard);
  gOverlay.host->GetView().SetVisible(true);
  gOverlay.host->UpdateFromKeyboard(true);
  gOverlay.host->GetView().BringToFront();
}

void TakeKeyboardDown() {
  gOverlay.keyboard->Hide(gOverlay.keyboard);
  gOverlay.host->GetView().SetVisible(false);
}

/// Shows the keyboard when it is hidden, and hides it when it is shown.
[[nodiscard]] EFI_STATUS ToggleOnScreenKeyboard() {
  RETURN_IF_ERROR(InitOnScreenKeyboard());
  IsKeyboardVisible() ? TakeKeyboardDown() : ShowOnScreenKeyboard();
  return EFI_SUCCESS;
}

bool IsInSight(const ITEM_NODE& item) { return item.view && item.view->GetVisible(); }

/// What the keyboard must not cover: the field that it types into, and then on a dialog every control of it, or on a
/// page the rest of the field's row and what the page keeps in sight, such as the field's help and the bar of buttons.
/// Without `withField`, only what the page keeps in sight.
std::vector<PixelRect> AreasToKeepClear(bool withField = true) {
  std::vector<PixelRect> areas;
  if (const ui::CView* field = withField ? ui::App().FocusChain().Focused() : nullptr)
    areas.push_back(field->GetBounds());
  ITEM_NODE* page = ShownPage();
  if (!page) return areas;
  const bool dialog = page->record.overlay;
  const ITEM_NODE* row = withField && FocusedItem() ? FocusedItem()->parent : nullptr;
  FindItem(*page, [&](const ITEM_NODE& item) {
    const bool ofRow = !dialog && row && row != page && item.parent == row;
    const bool kept = dialog ? item.view && item.view->GetInteractive() : item.record.keptInSight || ofRow;
    if (kept && IsInSight(item)) areas.push_back(item.view->GetBounds());
    return false;
  });
  return areas;
}

/// Where the keyboard's frame would lie with the keys' corner at `corner`.
PixelRect FrameAt(ui::kit::PixelPoint corner) {
  const PixelRect keys = gOverlay.host->KeyboardArea(), frame = gOverlay.host->GetView().GetBounds();
  return frame.Moved(corner.x - keys.left, corner.y - keys.top);
}

/// Keeps the keyboard where the user put it, or else at its home at the bottom, unless that covers what must stay in
/// sight; then it takes the first place that covers the fewest of those things, and the field only when all do.
void KeepKeyboardClear(std::span<const PixelRect> clear, std::span<const ui::kit::PixelPoint> others = {}) {
  const PixelRect keys = gOverlay.host->KeyboardArea(), frame = gOverlay.host->GetView().GetBounds();
  const PixelRect& screen = ui::CScreen::GetInstance().Bounds();
  const int top = keys.top - frame.top, side = keys.left - frame.left, bottom = frame.bottom - keys.bottom;
  const int middle = (screen.Width() - keys.Width()) / 2, left = side, right = screen.right - keys.Width() - side;
  const int low = screen.bottom - keys.Height() - bottom;
  const ui::kit::PixelPoint current{keys.left, keys.top}, home{middle, low};
  // A place of the user's own comes first; one of ours gives way to the keyboard's home.
  const int halfway = (screen.Height() - keys.Height()) / 2;
  std::vector<ui::kit::PixelPoint> places = {gOverlay.placedAt == current ? home : current,
                                             home,
                                             {right, halfway},
                                             {middle, top},
                                             {left, low},
                                             {right, low},
                                             {left, top},
                                             {right, top}};
  for (const ui::kit::PixelPoint place : others) {
    if (const PixelRect at = FrameAt(place); at.Intersection(screen) == at) places.push_back(place);
  }
  const auto covered = [&](ui::kit::PixelPoint place) {
    const PixelRect at = FrameAt(place);
    if (!clear.empty() && at.Intersects(clear.front())) return clear.size() + 1;
    return static_cast<size_t>(
        std::count_if(clear.begin(), clear.end(), [&](auto& area) { return at.Intersects(area); }));
  };
  const auto best =
      std::min_element(places.begin(), places.end(), [&](auto& a, auto& b) { return covered(a) < covered(b); });
  if (*best == current) return;
  gOverlay.keyboard->SetPosition(gOverlay.keyboard, 0, best->y, best->x);
  gOverlay.placedAt = *best;
  gOverlay.host->UpdateFromKeyboard(false);
}

void KeepKeyboardClear() { KeepKeyboardClear(AreasToKeepClear()); }

void OfferKeyboard(ui::KeyboardLayout layout) {
  if (EFI_ERROR(InitOnScreenKeyboard())) return;
  gOverlay.keyboard->SetInputMode(gOverlay.keyboard, static_cast<KeyboardInputMode>(layout));
  gOverlay.shownForEditBox = true;
  gOverlay.putAway = false;
  gOverlay.page = ShownPage();
  ShowOnScreenKeyboard();
  KeepKeyboardClear();
}

bool HideOnScreenKeyboard() {
  if (!gOverlay.host) return false;
  const bool forEditBox = std::exchange(gOverlay.shownForEditBox, false);
  const bool wasUp = forEditBox && IsKeyboardVisible();
  if (forEditBox) TakeKeyboardDown();
  gOverlay.putAway = false;
  gOverlay.keyboard->SetInputMode(gOverlay.keyboard, KeyboardInputMode::Reset);
  return wasUp;
}

bool IsPointerOnKeyboard() { return IsKeyboardVisible() && gOverlay.host->GetView().HitTest(ui::App().pointer); }

/// The parts of the screen that differ from setup's picture of it, from the top: each a run of rows that differ, where
/// rows that a line of text could lie between belong to one run. A driver's question is one; the cursor that the text
/// output leaves in a corner of the screen may be another. All of the screen when setup has no picture of it.
std::vector<PixelRect> FindDriversDrawing() {
  const PixelRect& bounds = ui::CScreen::GetInstance().Bounds();
  const ui::kit::Bitmap shown = ui::CFrameBuffer::GetInstance().Capture(bounds);
  const ui::kit::Bitmap& page = ui::CScreen::GetInstance().Pixels();
  if (!shown || !page || page.Bounds() != shown.Bounds()) return {bounds};

  constexpr uint32_t kColour = 0x00FFFFFF;  // The display leaves the fourth byte to itself.
  const auto same = [](uint32_t a, uint32_t b) { return ((a ^ b) & kColour) == 0; };
  std::vector<PixelRect> parts;
  for (int y = 0; y < shown.Height(); ++y) {
    const std::span<const uint32_t> before = page.Row(y), after = shown.Row(y);
    const auto left = std::mismatch(before.begin(), before.end(), after.begin(), same).first;
    if (left == before.end()) continue;
    const auto right = std::mismatch(before.rbegin(), before.rend(), after.rbegin(), same).first.base();
    const PixelRect row{static_cast<int>(left - before.begin()), y, static_cast<int>(right - before.begin()), y + 1};
    if (!parts.empty() && y - parts.back().bottom < static_cast<int>(EFI_GLYPH_HEIGHT)) {
      parts.back() = parts.back().Union(row);
    } else {
      parts.push_back(row);
    }
  }
  return parts;
}

/// Keeps what the driver drew in a view in front of the page, and the keyboard clear of it.
void StartServingDriver() {
  gOverlay.servingDriver = true;
  const std::vector<PixelRect> parts = FindDriversDrawing();
  PixelRect drawn;
  for (const PixelRect& part : parts) drawn = drawn.Union(part);
  if (ui::kit::Bitmap kept = ui::CFrameBuffer::GetInstance().Capture(drawn)) {
    ui::CView& view = ui::CView::Create(ui::CRootElement::GetInstance().GetView());
    view.SetPosition(drawn.left, drawn.top);
    view.SetSize(kept.Width(), kept.Height());
    view.SetImage(kept);
    view.SetImageVisible(true);
    gOverlay.driversDrawing = &view;
  }
  gOverlay.upBeforeDriver = IsKeyboardVisible();
  if (!gOverlay.upBeforeDriver) {
    gOverlay.keyboard->SetInputMode(gOverlay.keyboard, KeyboardInputMode::Full);
    ShowOnScreenKeyboard();
  }
  gOverlay.host->GetView().BringToFront();
  if (drawn.Empty()) return;
  // The driver's question first, the largest part of what it drew; then the rest of that, and what the page keeps in
  // sight, such as the help and the bar of buttons. The field that started the driver waits for its answer.
  const auto size = [](const PixelRect& part) { return part.Width() * part.Height(); };
  const PixelRect question =
      *std::max_element(parts.begin(), parts.end(), [&](auto& a, auto& b) { return size(a) < size(b); });
  std::vector<PixelRect> clear{question};
  for (const PixelRect& part : parts) {
    if (part != question) clear.push_back(part);
  }
  for (const PixelRect& area : AreasToKeepClear(false)) clear.push_back(area);
  // Right under the question, or right over it, often leaves them all clear.
  const PixelRect keys = gOverlay.host->KeyboardArea(), frame = gOverlay.host->GetView().GetBounds();
  const int middle = (ui::CScreen::GetInstance().Bounds().Width() - keys.Width()) / 2, above = keys.top - frame.top;
  const ui::kit::PixelPoint beside[] = {{middle, question.bottom + above},
                                        {middle, question.top - frame.Height() + above}};
  KeepKeyboardClear(clear, beside);
}

/// Moves the cursor, and lends the keyboard the pointer while it is over the keys. A click anywhere else does nothing,
/// as the page beneath is not the driver's question.
void FollowPointer() {
  ui::CApplication& app = ui::App();
  const auto state = app.pointerDevice ? app.pointerDevice->GetState() : std::nullopt;
  if (!state) return;
  app.pointer = {state->x, state->y};
  if (ui::CView* cursor = ui::CScreen::GetInstance().cursorView) cursor->SetPosition(state->x, state->y);
}

}  // namespace

bool LendKeyboardToDriver() {
  if (!gOverlay.pointer || !CurrentPage() || EFI_ERROR(InitOnScreenKeyboard())) return false;
  if (!gOverlay.servingDriver) StartServingDriver();
  FollowPointer();
  ui::CScreen& screen = ui::CScreen::GetInstance();
  screen.Paint();
  screen.Compose();
  return true;
}

void TakeKeyboardFromDriver() {
  if (!std::exchange(gOverlay.servingDriver, false)) return;
  if (ui::CView* kept = std::exchange(gOverlay.driversDrawing, nullptr)) kept->GetParent()->RemoveChild(*kept);
  if (!gOverlay.upBeforeDriver) {
    TakeKeyboardDown();
    gOverlay.keyboard->SetInputMode(gOverlay.keyboard, KeyboardInputMode::Reset);
  }
  ui::CScreen& screen = ui::CScreen::GetInstance();
  screen.InvalidateArea(screen.Bounds());
}

KeyboardOverlay::KeyboardOverlay(POINTER_PROTOCOL& pointer) {
  gOverlay.pointer = &pointer;
  ui::Hooks.offerKeyboard = OfferKeyboard;
  ui::Hooks.hideKeyboard = HideOnScreenKeyboard;
  ui::Hooks.isPointerOnKeyboard = IsPointerOnKeyboard;
}

KeyboardOverlay::~KeyboardOverlay() {
  if (ON_SCREEN_KEYBOARD_PROTOCOL* keyboard = gOverlay.keyboard) {
    keyboard->Hide(keyboard);
    keyboard->Close(keyboard);
    keyboard->SetGraphicsOutput(keyboard, nullptr, false);
  }
  gOverlay = {};
  ui::Hooks.offerKeyboard = ui::ApplicationHooks().offerKeyboard;
}

bool OnScreenKeyboardClaimsPoint(int x, int y) {
  if (!gOverlay.keyboard) return false;
  const bool claimed = IsOnKeys(x, y);
  gOverlay.keyboard->SetPointerProtocol(gOverlay.keyboard, claimed ? &gOverlay.pointerProxy : nullptr);
  return claimed;
}

void KeepKeyboardWithPage(bool isDialog) {
  // Another page has no field for it, but a dialog may have.
  if (!isDialog && gOverlay.shownForEditBox && gOverlay.page != ShownPage()) HideOnScreenKeyboard();
  if (isDialog && IsKeyboardVisible()) {
    // A keyboard that cannot be shown or hidden leaves the page usable by the real one.
    (void)ToggleOnScreenKeyboard();
    gOverlay.putAway = true;
  } else if (!isDialog && std::exchange(gOverlay.putAway, false)) {
    (void)ToggleOnScreenKeyboard();
    KeepKeyboardClear();
  } else if (IsKeyboardVisible()) {
    gOverlay.host->GetView().BringToFront();
    KeepKeyboardClear();
  }
}

}  // namespace frontend
