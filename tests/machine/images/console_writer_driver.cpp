// Writes thirty-five lines to the console just before the wait for hot keys, as a chatty driver of another vendor
// would, and says when it is done.
#include "platform/contracts/milestones.h"
#include "platform/debug.h"
#include "platform/entry.h"
#include "platform/event.h"
#include "platform/print.h"
#include "platform/uefi/console.h"
#include "platform/uefi/services.h"

EFI_STATUS ImageMain() {
  static const Event beforeWait = Event::OnProtocol(milestone::kBeforeKeyWait, [] {
    for (int line = 1; line <= 35; ++line)
      gST->ConOut->OutputString(gST->ConOut, Format(u"Driver line %d\r\n", line).c_str());
    DebugPrint("console writer: done\n");
  });
  return EFI_SUCCESS;
}
