#include "board/images/image_resources.h"

#include "platform/algorithm.h"
#include "platform/contracts/image_resource.h"
#include "platform/firmware_file.h"
#include "platform/protocol.h"

namespace board {
namespace {

/// A package is a 32-bit count, so many of these, and the pictures.
struct DirectoryEntry {
  uint32_t index, offset, size;
};

struct OpenPackage {
  EFI_GUID file;
  Buffer contents;
};

std::vector<OpenPackage> gPackages;

std::optional<Bytes> FindPicture(Bytes package, uint32_t index) {
  ByteReader in(package);
  for (uint32_t left = in.U32().value_or(0); left != 0; --left) {
    const auto entry = in.Read<DirectoryEntry>();
    if (!entry) break;
    if (entry->index == index) return Slice(package, entry->offset, entry->size);
  }
  return std::nullopt;
}

[[nodiscard]] EFI_STATUS Open(const EFI_GUID* file) {
  if (!file) return EFI_INVALID_PARAMETER;
  if (FindBy(gPackages, &OpenPackage::file, *file)) return EFI_SUCCESS;
  Buffer contents = FindFirmwareSection(*file);
  if (contents.empty()) return EFI_NOT_FOUND;
  gPackages.push_back({*file, std::move(contents)});
  return EFI_SUCCESS;
}

[[nodiscard]] EFI_STATUS Close(const EFI_GUID* file) {
  if (!file) return EFI_INVALID_PARAMETER;
  const auto closed = std::erase_if(gPackages, [&](const OpenPackage& package) { return package.file == *file; });
  return closed != 0 ? EFI_SUCCESS : EFI_NOT_FOUND;
}

[[nodiscard]] EFI_STATUS GetImage(const EFI_GUID* file, uint32_t index, const void** data, size_t* size) {
  if (!file || !data || !size) return EFI_INVALID_PARAMETER;
  const OpenPackage* package = FindBy(gPackages, &OpenPackage::file, *file);
  if (!package) return EFI_NOT_READY;
  const auto picture = FindPicture(package->contents, index);
  if (!picture) return EFI_NOT_FOUND;
  *data = picture->data();
  *size = picture->size();
  return EFI_SUCCESS;
}

// In our packages every frame has an index of its own.
[[nodiscard]] EFI_STATUS GetFrame(const EFI_GUID* file, uint32_t index, uint32_t, uint32_t, const void** data,
                                  size_t* size) {
  return GetImage(file, index, data, size);
}

IMAGE_RESOURCE_PROTOCOL gProtocol{{}, Exported<Open>, Exported<GetImage>, Exported<Close>, Exported<GetFrame>};

}  // namespace

EFI_STATUS InstallImageResources() { return InstallProtocol(gProtocol); }

}  // namespace board
