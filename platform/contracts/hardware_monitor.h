// The board's sensors, and the chip that reads them and drives the fans.
#pragma once

#include "generated/board_ids.h"
#include "platform/contracts/fan_settings.h"
#include "platform/uefi/base.h"
#include "platform/uefi/hii.h"

/// A sensor is named by the prompt of its row on the Monitor tab.
enum class SensorId : uint16_t {
  None = 0,
  CpuTemperature = HiiId(BoardStr::CpuTemperature),
  BoardTemperature = HiiId(BoardStr::BoardTemperature),
  CpuFan = HiiId(BoardStr::CpuFanSpeed),
  ChassisFan = HiiId(BoardStr::ChassisFanSpeed),
  CoreVoltage = HiiId(BoardStr::CoreRail),
  Rail3V3 = HiiId(BoardStr::Rail3V3),
  Rail5V = HiiId(BoardStr::Rail5V),
  Rail12V = HiiId(BoardStr::Rail12V),
};

struct HW_MONITOR_PROTOCOL {
  static constexpr EFI_GUID kGuid = "4F52A445-7682-45AB-CEB2-152E0C2DB4E6"_guid;
  using Reader = int32_t(EFIAPI*)(SensorId);

  Reader Temperature;  ///< Tenths of a degree Celsius.
  Reader Voltage;      ///< Millivolts.
  Reader FanSpeed;     ///< Revolutions per minute.
};

/// One fan header of the board.
struct BOARD_FAN {
  FanChannel Channel;  ///< The settings that drive it on the fan page.
  SensorId Speed;      ///< Its reading of `HW_MONITOR_PROTOCOL::FanSpeed`.
  EFI_STRING_ID Name;  ///< A string of the main formset's package list.
  /// For a fan without a channel: a speed at or below this warns; 0 for never. A driven fan warns at the limit that
  /// its settings keep.
  uint16_t LeastRpm;
  bool Shown;  ///< Among the dashboard's fans.

  bool operator==(const BOARD_FAN&) const = default;
};
static_assert(sizeof(BOARD_FAN) == 12);

/// The board's fans, in the order in which setup lists them. Without it setup shows no fan and has no fan page.
struct BOARD_FANS_PROTOCOL {
  static constexpr EFI_GUID kGuid = "84D58BC4-5C5A-4BC2-B536-1A354F8F6D18"_guid;

  uint32_t Count;
  const BOARD_FAN* Fans;
};

/// One for each regulator, under a GUID of its own.
struct VOLTAGE_PROTOCOL {
  static constexpr EFI_GUID kCore = "2AE82C66-56F0-47CC-AC88-6413DF3D2B13"_guid;
  static constexpr EFI_GUID kSoc = "6AFC9097-9A43-4BDC-80BF-487167967DB8"_guid;
  static constexpr EFI_GUID kMemory = "6895BF48-92A7-4AAE-BDC8-7E8B1231C4FF"_guid;
  static constexpr EFI_GUID kChipset = "D9E31335-3EAE-43A0-927D-353E730E9C02"_guid;
  static constexpr EFI_GUID kMemoryPump = "7A820971-026C-4413-8509-D128274A2B7B"_guid;
  static constexpr EFI_GUID kCpu1V8 = "100B7135-7E0D-4F78-A011-5CBD6839E92A"_guid;
  static constexpr EFI_GUID kMemoryTermination = "9655D846-8F47-4C1C-BC18-97C1837393AE"_guid;

  void(EFIAPI* Read)(uint64_t* millivolts);
};

struct FAN_CHIP_REGISTER_PROTOCOL {
  static constexpr EFI_GUID kGuid = "6903637D-EDB3-4B98-A0C3-D4AC7E878BC3"_guid;

  void* Reserved[4];
  void(EFIAPI* ReadRegister)(uint8_t bank, uint8_t index, uint8_t* value);
  void(EFIAPI* WriteRegister)(uint8_t bank, uint8_t index, uint8_t value);
};
