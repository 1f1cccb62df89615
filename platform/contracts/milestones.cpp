#include "platform/contracts/milestones.h"

#include "platform/protocol.h"

// The install, and its undoing as the handle goes, are the signal; one that fails only reaches nobody.
void SignalGuidEvent(const EFI_GUID& guid) { (void)InstalledProtocol().Install(guid, nullptr); }
