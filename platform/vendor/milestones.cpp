#include "platform/vendor/milestones.h"

#include "platform/protocol.h"

void SignalGuidEvent(const EFI_GUID& guid) { InstalledProtocol().Install(guid, nullptr); }
