// Prints thirty POST messages just before the wait for hot keys, and says when that wait begins.
#include "platform/contracts/milestones.h"
#include "platform/contracts/post_manager.h"
#include "platform/debug.h"
#include "platform/entry.h"
#include "platform/event.h"
#include "platform/protocol.h"

EFI_STATUS ImageMain() {
  static const Event beforeWait = Event::OnProtocol(milestone::kBeforeKeyWait, [] {
    for (int line = 1; line <= 30; ++line)
      Locate<POST_MANAGER_PROTOCOL>()->PrintPostMessage(Format(u"POST line %d", line).c_str());
    DebugPrint("chatter: waiting for keys\n");
  });
  return EFI_SUCCESS;
}
