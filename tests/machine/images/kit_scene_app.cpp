#include "platform/debug.h"
#include "platform/entry.h"
#include "tests/support/ui/kit_scene.h"

EFI_STATUS ImageMain() {
  ui::kit::ShowKitScene();
  DebugPrint("scene drawn\n");
  for (;;) asm volatile("hlt");
}
