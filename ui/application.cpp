#include "ui/application.h"

#include "platform/keyboard.h"
#include "platform/protocol.h"
#include "ui/application_hooks.h"
#include "ui/motion/animation.h"
#include "ui/motion/timer.h"
#include "ui/screen.h"

namespace ui {

CApplication::CApplication() : keyCodeInput(ConsoleKeyCodeInput()) {
  if (!keyCodeInput) textInputEx_ = ProtocolOn<EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL>(gST->ConsoleInHandle);
}

void CApplication::Run() {
  quit = false;
  do {
    RunTurn();
  } while (!quit);
}

void CApplication::RunTurn() {
  DrawAndDispatch();
  Hooks.onMainTurn();
  CDelegateQueue::GetInstance().RunPosted();
  if (pointerDevice) pointerDevice->Update();
}

void CApplication::RunModal() {
  modalDone = false;
  do {
    DrawAndDispatch();
    CDelegateQueue::GetInstance().RunPosted();
  } while (!modalDone && !ModalSingleTurn);
  modalDone = false;
}

void CApplication::DrawAndDispatch() {
  for (const Phase phase : {Phase::Paint, Phase::Compose, Phase::Animate}) RunPhaseHooks(phase);
  PollKeyboard();
  PollPointer();
  CTimerService::GetInstance().RunDueTicks();
}

void CApplication::RunPhaseHooks(Phase phase) {
  switch (phase) {
    case Phase::Paint: return CScreen::GetInstance().Paint();
    case Phase::Compose: return CScreen::GetInstance().Compose();
    case Phase::Animate: return CAnimationManager::GetInstance().Tick();
  }
}

void CApplication::ClearFocus() { focusChain_.Clear(!quit); }

void CApplication::ReleasePointerCapture() {
  captures_.ForEach([](CPointerListener& listener) { listener.OnCaptureLost(); });
  dispatcher_.CancelPress();
}

void CApplication::PollKeyboard() {
  if (keyCodeInput) {
    const auto record = TakeKey(*keyCodeInput);
    if (!record) return;
    key = *record;
  } else {
    EFI_KEY_DATA data{};
    if (!textInputEx_ || EFI_ERROR(textInputEx_->ReadKeyStrokeEx(textInputEx_, &data))) return;
    static_cast<EFI_KEY_DATA&>(key) = data;
  }
  DispatchKey();
}

void CApplication::DispatchKey() { focusChain_.OnKey(Hooks.mapKeyToAction(KEY_RECORD(key))); }

void CApplication::PollPointer() {
  const auto state = pointerDevice ? pointerDevice->GetState() : std::nullopt;
  if (!state) return;
  if (state->wheelUp || state->wheelDown) {
    if (dispatcher_.OnWheel({state->x, state->y}, state->wheelUp ? -1 : 1)) return;
    key.Key = {state->wheelUp ? SCAN_UP : SCAN_DOWN, CHAR_NULL};
    key.KeyState.KeyShiftState &= EFI_SHIFT_STATE_VALID;
    return DispatchKey();
  }

  const bool moved = std::exchange(pointer, {state->x, state->y}) != pointer;
  if (CView* cursor = CScreen::GetInstance().cursorView) cursor->SetPosition(pointer.x, pointer.y);
  if (moved || !state->primary || !primaryHeld) DispatchButtons(*state);
}

void CApplication::DispatchButtons(const POINTER_STATE& state) {
  // The flags change first: a handler may run a modal loop, which must not see this press or release again.
  const bool wasPrimary = std::exchange(primaryHeld, state.primary);
  const bool wasSecond = std::exchange(secondHeld_, state.second && !state.primary);
  if (wasSecond && !secondHeld_) dispatcher_.OnSecondUp();

  if (state.primary) return wasPrimary ? DispatchMove() : dispatcher_.OnPrimaryDown(pointer);
  if (state.doubleClick && !state.second) return dispatcher_.OnDoubleClick(pointer);
  if (wasPrimary) state.second ? ReleasePointerCapture() : dispatcher_.OnPrimaryUp(pointer);
  state.second && !wasSecond ? dispatcher_.OnSecondDown(pointer) : DispatchMove();
}

void CApplication::DispatchMove() {
  dispatcher_.OnMove(pointer);
  captures_.ForEach([this](CPointerListener& listener) { listener.OnPointerMove(pointer); });
}

}  // namespace ui
