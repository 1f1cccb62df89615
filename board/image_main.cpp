#include "board/board.h"
#include "platform/entry.h"

[[nodiscard]] EFI_STATUS ImageMain() { return board::InstallBoard(); }
