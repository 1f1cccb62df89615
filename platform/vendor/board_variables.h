// The board's variables that the setup driver reads by position.
#pragma once

#include "platform/variable.h"
#include "platform/vendor/hardware_monitor.h"

inline constexpr Variable kSetupVariable{u"Setup", "EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9"_guid};
inline constexpr size_t kSetupVariableSize = 451;

namespace SetupByte {
enum : size_t {
  FirmwareTpm = 13,
  SkipDriveKeyNotice = 18,   ///< No reminder of the drive's recovery key before an update.
  FirstIgnoredSensor = 160,  ///< One byte for each sensor, in the order of their ids: at 1 its reading is hidden.
  HideSataPorts = 250,       ///< At 1 the dashboard lists none.
  CsmChoice = 433,
  CsmInEffect = 434,
  BootDeviceFilter = 439,
  NetworkRoms = 440,
  StorageRoms = 441,
  StartInDashboard = 447,
  TuningMode = 448,
  NoTabTransition = 449,
};
}  // namespace SetupByte

constexpr size_t IgnoredSensorByte(SensorId sensor) {
  constexpr size_t kIdStep = 2;
  return SetupByte::FirstIgnoredSensor +
         (static_cast<size_t>(sensor) - static_cast<size_t>(SensorId::CpuTemperature)) / kIdStep;
}

/// Its first byte switches the network on.
inline constexpr Variable kNetworkStackVar{u"NetworkStackVar", "D1405D16-7AFC-4695-BB12-41459D3695A2"_guid};
inline constexpr size_t kNetworkStackVarSize = 8;

inline constexpr Variable kBoardItemControl{u"SIBoardItemControl", "0024FD50-3BC1-436C-BDDD-2C92515C1285"_guid};
inline constexpr size_t kBoardItemControlSize = 29;

/// What a board's integrator has switched on, by position in "SIBoardItemControl".
enum class BoardItem : size_t { BootMenuKey = 1, PostPrompt = 7, HideBrandLogo = 9, InternetUpdate = 24 };

/// False when the variable cannot be read.
inline bool HasBoardItem(BoardItem item) {
  return ReadAt<uint8_t>(kBoardItemControl.Read(), static_cast<size_t>(item)).value_or(0) != 0;
}
