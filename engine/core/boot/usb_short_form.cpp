#include "engine/core/boot/usb_short_form.h"

#include "engine/core/boot/launch.h"
#include "platform/protocol.h"
#include "platform/text.h"
#include "platform/uefi/file.h"
#include "platform/uefi/usb.h"

namespace engine {
namespace {

template <typename T>
bool Allows(T wanted, T actual) {
  return wanted == actual || wanted == static_cast<T>(-1);
}

std::u16string SerialNumberOf(EFI_USB_IO_PROTOCOL& usb, uint8_t index) {
  uint16_t* languages = nullptr;
  uint16_t size = 0;
  PoolPtr<char16_t> serial;
  if (index != 0 && !EFI_ERROR(usb.UsbGetSupportedLanguages(&usb, &languages, &size)) && size != 0)
    usb.UsbGetStringDescriptor(&usb, languages[0], index, Out(serial));
  return std::u16string(ViewOf(serial.get()));
}

bool Names(const DevicePathNode& node, EFI_USB_IO_PROTOCOL& usb) {
  EFI_USB_DEVICE_DESCRIPTOR device{};
  if (EFI_ERROR(usb.UsbGetDeviceDescriptor(&usb, &device))) return false;
  if (const auto wanted = node.As<USB_CLASS_DEVICE_PATH>()) {
    return Allows(wanted->VendorId, device.IdVendor) && Allows(wanted->ProductId, device.IdProduct) &&
           Allows(wanted->DeviceClass, device.DeviceClass) && Allows(wanted->DeviceSubClass, device.DeviceSubClass) &&
           Allows(wanted->DeviceProtocol, device.DeviceProtocol);
  }
  ByteReader in(node.Payload());
  const bool isWwid = node.Is(MESSAGING_DEVICE_PATH, MSG_USB_WWID_DP) && in.Skip(sizeof(uint16_t));
  return isWwid && in.U16() == +device.IdVendor && in.U16() == +device.IdProduct &&
         TextIn(in.Rest()) == SerialNumberOf(usb, device.StrSerialNumber);
}

bool HasLoader(EFI_HANDLE volume) {
  EFI_HANDLE image = nullptr;
  const DevicePath loader = DevicePath::Of(volume).Append(DevicePath::File(kRemovableMediaLoader));
  const EFI_STATUS status = gBS->LoadImage(true, gImageHandle, loader.Get(), nullptr, 0, &image);
  if (image) gBS->UnloadImage(image);
  return !EFI_ERROR(status);
}

}  // namespace

bool IsUsbShortForm(const DevicePath& path) {
  return path.Contains(MESSAGING_DEVICE_PATH, MSG_USB_CLASS_DP) ||
         path.Contains(MESSAGING_DEVICE_PATH, MSG_USB_WWID_DP);
}

EFI_HANDLE FindUsbShortFormVolume(const DevicePath& path) {
  const auto nodes = path.Nodes();
  for (EFI_HANDLE device : HandlesWith(EFI_USB_IO_PROTOCOL::kGuid)) {
    auto& usb = *ProtocolOn<EFI_USB_IO_PROTOCOL>(device);
    if (std::none_of(nodes.begin(), nodes.end(), [&usb](const DevicePathNode& node) { return Names(node, usb); }))
      continue;
    for (const auto& opener : OpenersOf(device, EFI_DISK_IO_PROTOCOL::kGuid)) {
      if (IsInstalledOn(opener.ControllerHandle, EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid) &&
          HasLoader(opener.ControllerHandle))
        return opener.ControllerHandle;
    }
  }
  return nullptr;
}

}  // namespace engine
