#include "board/board.h"
#include "platform/entry.h"

EFI_STATUS ImageMain() { return board::InstallBoard(); }
