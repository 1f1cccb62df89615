// What setup reads from the variables of its own that an operating system can write, or make before setup does.
#include "engine/core/settings/save.h"
#include "engine/core/var_cache.h"
#include "frontend/pages/change_log.h"
#include "frontend/pages/favourites/favourite_list.h"
#include "platform/fans/fan_records.h"
#include "tests/fuzz/target.h"
#include "tests/support/engine/started_engine.h"

namespace {

constexpr EFI_GUID kFavouritesGuid = "4034591C-48EA-4CDC-864F-E7CB61CFD0F2"_guid;
constexpr EFI_GUID kFormsGuid = "A3C81F56-7D20-4E9B-8B64-52E0D9F7C13A"_guid;

const Variable kRead[] = {
    frontend::kBiosEventLog,
    {u"MyFav", kFavouritesGuid},
    {u"CheckFavDelAll", kFavouritesGuid, kPrivateVariable},
    {u"UserDefaults", kFormsGuid, kPrivateVariable},
    kAiron,
    kAironConfig,
    kHwmFeatures,
    kFanCalibrateFlag,
    {u"FanCalibrateData", "948343AC-A700-4FAB-91C1-AC27C16A0CC3"_guid},
};

void ReadEverything() {
  frontend::ReadChangeLog();
  frontend::kFavourites.start();
  frontend::FavouriteControls();
  frontend::kFavourites.stop();
  engine::RefreshVarCacheEntry(Var::Snapshot);
  engine::RestoreSettingsSnapshot();
  for (const FanChannel channel : kFanChannels) BuildFanRecords(channel, AIRON{}, AIRON_CONFIG{});
}

}  // namespace

/// The first byte picks the variable, and whether it is written with the attributes of the operating system's copy;
/// the rest is its value.
FUZZ_TARGET(setup_variables) {
  [[maybe_unused]] static const bool started = (host::StartEngine(), true);
  if (input.size() < 2) return;
  const Variable& variable = kRead[input[0] % std::size(kRead)];
  const uint32_t attributes = input[0] & 0x80 ? kStoredVariable : variable.attributes;
  (void)variable.Delete();
  (void)Variable{variable.name, variable.guid, attributes}.Write(input.subspan(1));
  ReadEverything();
}
