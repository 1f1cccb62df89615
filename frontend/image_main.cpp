#include "engine/core/entry.h"
#include "frontend/session.h"
#include "platform/entry.h"

[[nodiscard]] EFI_STATUS ImageMain() {
  frontend::InstallFrontEnd();
  return engine::SetupEngineEntry();
}
