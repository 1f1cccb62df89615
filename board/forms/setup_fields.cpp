#include "board/forms/setup_fields.h"

namespace board {

bool AddNewSetupFields(std::span<uint8_t> stored, Bytes factory, std::span<const SetupField> fields) {
  const SetupField& layout = setup_layout::FieldAt(kBoardSetupFields, SetupByte::LayoutVersion);
  if (stored.size() < layout.End() || factory.size() < stored.size()) return false;
  uint8_t version = 0;
  for (const SetupField& field : fields) version = std::max(version, field.since);
  const uint8_t known = stored[layout.offset];
  if (known >= version) return false;
  for (const SetupField& field : fields) {
    if (field.since > known && field.End() <= stored.size())
      CopyBytes(stored.subspan(field.offset, field.width), factory.subspan(field.offset, field.width));
  }
  stored[layout.offset] = version;
  return true;
}

}  // namespace board
