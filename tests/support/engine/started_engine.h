#pragma once

#include "board/board.h"
#include "board/console/console.h"
#include "engine/core/entry.h"
#include "platform/debug.h"
#include "tests/host/host.h"

namespace host {

/// Starts the board and the engine, and brings up the POST screen, which blocks while it asks for a password.
inline void StartEngine() {
  BecomeImage(kBoardFile);
  ASSERT(board::InstallBoard() == EFI_SUCCESS);
  BecomeImage(kSetupFile, "setup.hii");
  ASSERT(engine::SetupEngineEntry() == EFI_SUCCESS);
  ASSERT(board::InstallConsoleControl() == EFI_SUCCESS);
}

}  // namespace host
