// The name of a picture of the firmware's image package.
#pragma once

#include "platform/contracts/image_resource.h"

namespace ui {

struct ImageId {
  /// 0 means that the whole file is the image.
  uint16_t index = 0;
  EFI_GUID file = kImagePackageFile;
};

}  // namespace ui
