#pragma once

#include "ui/application.h"
#include "ui/motion/delegate.h"

namespace frontend {

/// Brings the screen up to date without reading keys or the pointer, for work that nothing may interrupt.
inline void PaintNow() {
  ui::CDelegateQueue::GetInstance().RunPosted();
  ui::App().RunPhaseHooks(ui::Phase::Paint);
  ui::App().RunPhaseHooks(ui::Phase::Compose);
}

}  // namespace frontend
