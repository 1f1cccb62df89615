#include "engine/forms/parsing/limits.h"

#include "platform/contracts/post_manager.h"
#include "platform/protocol.h"
#include "platform/uefi/console.h"

namespace engine {

void ShowUnrecoverableError(const char16_t* text) {
  constexpr size_t kSecondsShown = 20;
  const auto* post = Locate<POST_MANAGER_PROTOCOL>();
  EFI_EVENT timer = nullptr;
  if (post && !EFI_ERROR(post->ShowPostInfoBox(u" Unrecoverable Error", text, kSecondsShown, &timer))) return;
  if (gST->ConOut) gST->ConOut->OutputString(gST->ConOut, text);
}

}  // namespace engine
