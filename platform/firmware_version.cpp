#include "platform/firmware_version.h"

#include "generated/settings.h"
#include "platform/firmware_file.h"
#include "platform/text.h"

std::string FirmwareVersion() {
  const Buffer stamp = FindFirmwareSection(kVersionFile);
  return std::string(stamp.empty() ? settings::kVersion : AsciiIn(stamp));
}
