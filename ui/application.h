// The application: its main and modal loops, the input that each turn takes, and the phases that the layers above hook.
#pragma once

#include "platform/contracts/key_code_input.h"
#include "ui/focus_chain.h"
#include "ui/mouse_dispatcher.h"

namespace ui {

enum class Phase { Paint = 1, Compose = 2, Animate = 3 };

/// While set, `CApplication::RunModal` returns after one turn.
inline bool ModalSingleTurn = false;

/// The event loops. A turn draws what was requested, takes one key and one pointer report, and runs the timers and the
/// posted delegates; it never waits.
class CApplication : public Singleton<CApplication> {
 public:
  /// Returns when `quit` has been set.
  void Run();
  /// Returns when `modalDone` has been set, and clears it: ending an inner loop does not end the one around it.
  void RunModal();
  /// One turn of the main loop.
  void RunTurn();
  /// Runs a phase at once.
  void RunPhaseHooks(Phase phase);

  CFocusChain& FocusChain() { return focusChain_; }
  void RegisterFocusable(CView& view, bool enabled) { focusChain_.Register(view, enabled); }
  void FocusFirst() { focusChain_.FocusFirst(); }
  void EnsureFocus() { focusChain_.EnsureFocus(); }
  void SetFocus(CView* view) { focusChain_.SetFocus(view); }
  void ClearFocus();

  CMouseDispatcher& MouseDispatcher() { return dispatcher_; }
  void ResetPointerHover() { dispatcher_.ResetHover(); }
  void CapturePointer(CPointerListener& listener) { captures_.Add(listener); }
  void ReleasePointer(CPointerListener& listener) { captures_.Remove(listener); }
  /// Ends every press and drag without a click.
  void ReleasePointerCapture();

  bool quit = false;
  bool modalDone = false;
  /// The last key read, or the one made from the wheel.
  KEY_RECORD key{};
  /// Null when the console lacks the protocol; only the plain part of `key` is filled then.
  KEY_CODE_INPUT_PROTOCOL* keyCodeInput = nullptr;
  POINTER_DEVICE* pointerDevice = nullptr;
  kit::PixelPoint pointer;
  /// Clearing it in the middle of a press makes the next report start a new one.
  bool primaryHeld = false;

 private:
  friend Singleton;
  CApplication();

  void DrawAndDispatch();
  void PollKeyboard();
  void DispatchKey();
  void PollPointer();
  void DispatchButtons(const POINTER_STATE& state);
  void DispatchMove();

  EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL* textInputEx_ = nullptr;
  CFocusChain focusChain_;
  CMouseDispatcher dispatcher_{focusChain_};
  WeakList<CPointerListener> captures_;
  bool secondHeld_ = false;
};

inline CApplication& App() { return CApplication::GetInstance(); }

}  // namespace ui
