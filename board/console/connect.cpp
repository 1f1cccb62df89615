#include "board/console/console.h"
#include "board/console/keyboard_rescue.h"
#include "platform/debug.h"
#include "platform/device_path.h"
#include "platform/protocol.h"
#include "platform/uefi/console.h"
#include "platform/uefi/graphics.h"
#include "platform/variable.h"

namespace board {
namespace {

/// The platform's console drivers take only the devices that the variable lists, so these are connected again.
void ConnectAs(const Variable& console, const EFI_GUID& protocol) {
  const HandleList devices = HandlesWith(protocol);
  DevicePath instances;
  for (EFI_HANDLE device : devices) {
    const DevicePath path = DevicePath::Of(device);
    if (path.Empty()) continue;
    if (!instances.Empty()) instances.Append(END_DEVICE_PATH_TYPE, END_INSTANCE_DEVICE_PATH_SUBTYPE, {});
    instances.Append(path);
  }
  // The consoles are connected below whether or not the variable could be kept.
  (void)console.Update(instances.Empty() ? Bytes() : instances.View());
  for (EFI_HANDLE device : devices) gBS->ConnectController(device, nullptr, nullptr, true);
}

}  // namespace

void ConnectKeyboards() { ConnectAs(Variable{u"ConIn"}, EFI_SIMPLE_TEXT_INPUT_PROTOCOL::kGuid); }

void ConnectConsoles() {
  StartAbandonedKeyboards();
  ConnectKeyboards();
  ConnectAs(Variable{u"ConOut"}, EFI_GRAPHICS_OUTPUT_PROTOCOL::kGuid);
  DebugPrint("consoles: connected\n");
}

}  // namespace board
