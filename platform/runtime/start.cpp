// The entry point of every firmware image.
#include "platform/entry.h"

#include "platform/protocol.h"
#include "platform/runtime/fault.h"
#include "platform/uefi/image.h"

namespace {

struct Destructor {
  void (*function)(void*);
  void* object;
  Destructor* earlier;
};

Destructor* gLatestDestructor = nullptr;

void RunDestructors() {
  while (const std::unique_ptr<Destructor> latest{gLatestDestructor}) {
    gLatestDestructor = latest->earlier;
    latest->function(latest->object);
  }
}

bool IsApplication() {
  const auto* image = ProtocolOn<EFI_LOADED_IMAGE_PROTOCOL>(gImageHandle);
  return image && image->ImageCodeType == EfiLoaderCode;
}

}  // namespace

// NOLINTBEGIN(bugprone-reserved-identifier)
extern "C" {

using Constructor = void (*)();
extern const Constructor __init_array_start[], __init_array_end[];

void* __dso_handle = nullptr;

int __cxa_atexit(void (*function)(void*), void* object, void*) {
  gLatestDestructor = new Destructor{function, object, gLatestDestructor};
  return 0;
}

[[nodiscard]] EFI_STATUS EFIAPI _start(EFI_HANDLE image, EFI_SYSTEM_TABLE* system) {
  gImageHandle = image;
  gST = system;
  gBS = system->BootServices;
  gRT = system->RuntimeServices;
  AnnounceImage();
  for (const Constructor* constructor = __init_array_start; constructor != __init_array_end; ++constructor)
    (*constructor)();

  const EFI_STATUS status = ImageMain();
  if (EFI_ERROR(status) || IsApplication()) RunDestructors();
  return status;
}
}
// NOLINTEND(bugprone-reserved-identifier)
