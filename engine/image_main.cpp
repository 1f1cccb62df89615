#include "engine/core/entry.h"
#include "platform/entry.h"

EFI_STATUS ImageMain() { return engine::SetupEngineEntry(); }
