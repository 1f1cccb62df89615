// What the engine reads from variables that an operating system can write.
#include "engine/core/boot/boot_keys.h"
#include "engine/core/boot/device_path_text.h"
#include "engine/core/boot/legacy_groups.h"
#include "engine/core/settings/nvar_store.h"
#include "engine/core/settings/save.h"
#include "engine/core/var_cache.h"
#include "tests/fuzz/target.h"
#include "tests/support/engine/started_engine.h"

using namespace engine;

// An option that parses must serialize to its old length, so no byte is lost on the way. Its path
// then goes through the functions that name, measure and expand it.
FUZZ_TARGET(load_option) {
  KeyOptionToHotKey(input);
  const auto option = LoadOption::Parse(input);
  if (!option) return;
  ASSERT(option->Serialize().size() == input.size());
  DevicePathToDisplayText(option->path);
  GetBootDeviceSizeText(option->path);
  ExpandHardDriveShortPath(option->path);
}

FUZZ_TARGET(nvar_store) {
  // The checksum reads the whole value found, so one that reaches past the store is noticed.
  if (const auto value = NvarGetVariable(input, u"Setup", {})) Checksum8(*value);
}

FUZZ_TARGET(snapshot) {
  [[maybe_unused]] static const bool started = (host::StartEngine(), true);
  // Puts the input where the restore looks for the snapshot, without writing a variable first.
  Caches().current[Var::Snapshot] = CopyOf(input);
  RestoreSettingsSnapshot();
}

FUZZ_TARGET(legacy_order) {
  // An order that parses must come back byte for byte.
  if (auto order = ParseLegacyOrder(input)) ASSERT(SameBytes(SerializeLegacyOrder(*order), input));
}
