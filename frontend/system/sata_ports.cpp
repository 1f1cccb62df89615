#include "frontend/system/sata_ports.h"

#include "frontend/system/readings.h"
#include "platform/contracts/sata_connectors.h"
#include "platform/disk.h"
#include "platform/print.h"
#include "platform/protocol.h"
#include "platform/uefi/file.h"

namespace frontend {
namespace {

/// In tenths of the largest unit that the size reaches, as drive makers count: "67.1MB", "500.1GB", "2.0TB".
std::u16string SizeText(uint64_t bytes) {
  constexpr struct {
    uint64_t tenth;
    const char16_t* name;
  } kUnits[] = {{100'000'000'000, u"TB"}, {100'000'000, u"GB"}, {100'000, u"MB"}};
  const auto* unit = std::begin(kUnits);
  while (bytes / unit->tenth < 10 && unit + 1 != std::end(kUnits)) ++unit;
  const uint64_t tenths = bytes / unit->tenth;
  return Format(u"%d.%d%s", tenths / 10, tenths % 10, unit->name);
}

std::u16string DriveText(const AtaIdentity& drive) {
  if (drive.IsPacketDevice()) return Format(u"%s ATAPI", drive.Model());
  return Format(u"%s (%s)", drive.Model(), SizeText(drive.Capacity()));
}

std::u16string PortText(size_t port, std::u16string_view value) {
  return NamedValueText(Format(u"SATA6G_%d", port + 1), value);
}

}  // namespace

std::vector<std::u16string> BuildSataPortTexts() {
  std::vector<std::u16string> texts;
  auto* connectors = Locate<SATA_CONNECTOR_PROTOCOL>();
  if (!connectors) return texts;
  for (size_t port = 0; port < connectors->ConnectorCount; ++port) texts.push_back(PortText(port, kNotAvailable));

  for (EFI_HANDLE drive : HandlesWith(EFI_DISK_INFO_PROTOCOL::kGuid)) {
    uint32_t port = 0;
    if (EFI_ERROR(connectors->GetConnector(drive, &port)) || port >= texts.size()) continue;
    if (const auto identity = AtaIdentity::Of(drive)) texts[port] = PortText(port, DriveText(*identity));
  }
  return texts;
}

}  // namespace frontend
