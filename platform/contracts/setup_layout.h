// "Setup", the board's main settings variable, and the one table of its fields.
#pragma once

#include <algorithm>
#include <iterator>
#include <optional>

#include "platform/variable.h"
#include "platform/contracts/hardware_monitor.h"

inline constexpr Variable kSetupVariable{u"Setup", "EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9"_guid};
inline constexpr size_t kSetupVariableSize = 451;

/// The sensors whose readings the Monitor tab can hide, in the order of their bytes in "Setup".
inline constexpr SensorId kHideableSensors[] = {
    SensorId::CpuTemperature, SensorId::BoardTemperature, SensorId::CpuFan, SensorId::ChassisFan,
    SensorId::CoreVoltage,    SensorId::Rail3V3,          SensorId::Rail5V, SensorId::Rail12V,
};

// Each field of "Setup" that the board's forms, POST, setup's pages or the update give a meaning, as
// FIELD(name, first byte, width), in the order of their places. Stored settings and the defaults hold these places: a
// new field takes bytes that no field holds, and no field moves. Nothing here gives the bytes between them a meaning.
#define SETUP_FIELDS(FIELD)                                                                                          \
  /* At a fast boot POST checks the machine only where the first is set and the second is not 2. */                  \
  FIELD(FastBootCheck, 4, 1)                                                                                         \
  FIELD(FastBootMode, 5, 1)                                                                                          \
  /* Copies of the TPM's information bytes, made at each entry; each name gives the byte that it copies. */          \
  FIELD(TpmInfo4, 9, 1)                                                                                              \
  FIELD(TpmInfo9, 10, 1)                                                                                             \
  FIELD(TpmInfo10, 11, 1)                                                                                            \
  FIELD(TpmInfo11, 12, 1)                                                                                            \
  FIELD(FirmwareTpm, 13, 1)                                                                                          \
  FIELD(TpmInfo12, 14, 1)                                                                                            \
  FIELD(TpmInfo13, 15, 1)                                                                                            \
  FIELD(TpmInfo8, 16, 1)                                                                                             \
  FIELD(TpmInfo3, 17, 1)                                                                                             \
  /* Set at each entry where the TPM was probed and its interface reads all ones. Where it is set, an update does */ \
  /* not remind the user of the drive's recovery key. */                                                             \
  FIELD(TpmPresence, 18, 1)                                                                                          \
  FIELD(TpmInfo14, 19, 1)                                                                                            \
  FIELD(TpmInfo19, 20, 1)                                                                                            \
  FIELD(TpmInfo23, 25, 1)                                                                                            \
  /* One byte for each bank of PCRs. */                                                                              \
  FIELD(TpmActiveBanks, 28, 5)                                                                                       \
  FIELD(TpmSupportedBanks, 33, 5)                                                                                    \
  FIELD(TpmProbed, 40, 1)                                                                                            \
  /* Advanced: the processor. */                                                                                     \
  FIELD(Virtualization, 100, 1)                                                                                      \
  FIELD(Multithreading, 101, 1)                                                                                      \
  FIELD(ExecuteDisable, 102, 1)                                                                                      \
  FIELD(IdleStates, 103, 1)                                                                                          \
  FIELD(Iommu, 104, 1)                                                                                               \
  /* Advanced: SATA, with a switch for each port. */                                                                 \
  FIELD(SataController, 110, 1)                                                                                      \
  FIELD(SmartSelfTest, 111, 1)                                                                                       \
  FIELD(SataPorts, 112, 4)                                                                                           \
  /* Advanced: USB. */                                                                                               \
  FIELD(LegacyUsb, 120, 1)                                                                                           \
  FIELD(XhciHandOff, 121, 1)                                                                                         \
  FIELD(UsbMassStorage, 122, 1)                                                                                      \
  /* Advanced: the onboard devices. */                                                                               \
  FIELD(Audio, 130, 1)                                                                                               \
  FIELD(Lan, 131, 1)                                                                                                 \
  FIELD(LanOptionRom, 132, 1)                                                                                        \
  FIELD(SerialPort, 133, 1)                                                                                          \
  FIELD(PrimaryDisplay, 134, 1)                                                                                      \
  FIELD(Above4G, 135, 1)                                                                                             \
  /* Advanced: power. */                                                                                             \
  FIELD(AfterPowerLoss, 140, 1)                                                                                      \
  FIELD(ErpReady, 141, 1)                                                                                            \
  FIELD(WakeByPcie, 142, 1)                                                                                          \
  FIELD(WakeByKeyboard, 143, 1)                                                                                      \
  FIELD(WakeByClock, 144, 1)                                                                                         \
  FIELD(WakeHour, 145, 1)                                                                                            \
  FIELD(WakeMinute, 146, 1)                                                                                          \
  /* Tuning. */                                                                                                      \
  FIELD(CoreBoost, 150, 1)                                                                                           \
  FIELD(LoadLine, 151, 1)                                                                                            \
  /* Monitor: a byte for each of the hideable sensors, in their order. At 1 its reading is hidden. */                \
  FIELD(IgnoredSensors, 160, std::size(kHideableSensors))                                                            \
  /* At 1 the dashboard lists no SATA port. */                                                                       \
  FIELD(HideSataPorts, 250, 1)                                                                                       \
  /* POST asks whether to enter setup where the second is 1 and the first is 11. */                                  \
  FIELD(PostFaultCode, 363, 1)                                                                                       \
  FIELD(PostFaultPending, 364, 1)                                                                                    \
  /* Boot: the compatibility module as chosen, and as the last save settled it. */                                   \
  FIELD(CsmChoice, 433, 1)                                                                                           \
  FIELD(CsmInEffect, 434, 1)                                                                                         \
  /* The automatic choice of the compatibility module sets these five bytes together. */                             \
  FIELD(BootDeviceFilter, 439, 1)                                                                                    \
  FIELD(NetworkRoms, 440, 1)                                                                                         \
  FIELD(StorageRoms, 441, 1)                                                                                         \
  FIELD(FurtherRoms, 442, 2)                                                                                         \
  /* Setup's own. */                                                                                                 \
  FIELD(StartInDashboard, 447, 1)                                                                                    \
  FIELD(TuningMode, 448, 1)                                                                                          \
  FIELD(NoTabTransition, 449, 1)

namespace SetupByte {
/// Each field's first byte, under its name.
enum Field : size_t {
#define SETUP_BYTE(name, offset, width) name = (offset),
  SETUP_FIELDS(SETUP_BYTE)
#undef SETUP_BYTE
};
}  // namespace SetupByte

/// A run of bytes of "Setup".
struct SetupField {
  const char* name;
  size_t offset;
  size_t width;

  constexpr size_t End() const { return offset + width; }
  constexpr bool Overlaps(const SetupField& other) const { return offset < other.End() && other.offset < End(); }
};

inline constexpr SetupField kSetupFields[] = {
#define SETUP_FIELD(name, offset, width) {#name, offset, width},
    SETUP_FIELDS(SETUP_FIELD)
#undef SETUP_FIELD
};

/// How many bytes a field holds.
constexpr size_t WidthOf(SetupByte::Field field) {
  return std::find_if(std::begin(kSetupFields), std::end(kSetupFields),
                      [field](const SetupField& entry) { return entry.offset == field; })
      ->width;
}

/// The byte that hides a sensor's reading; none for a sensor that the Monitor tab cannot hide.
constexpr std::optional<size_t> IgnoredSensorByte(SensorId sensor) {
  const SensorId* listed = std::find(std::begin(kHideableSensors), std::end(kHideableSensors), sensor);
  if (listed == std::end(kHideableSensors)) return std::nullopt;
  return SetupByte::IgnoredSensors + static_cast<size_t>(listed - std::begin(kHideableSensors));
}

namespace setup_layout {

// Never defined: where a field does not fit, checking the table calls one of them, which stops the build, and the
// compiler's note on the call of `Apart` or `Inside` gives the fields' names and places.
void TwoFieldsOfSetupShareAByte();
void AFieldRunsPastTheEndOfSetup();

constexpr bool Apart(SetupField earlier, SetupField later) {
  if (earlier.Overlaps(later)) TwoFieldsOfSetupShareAByte();
  return true;
}

constexpr bool Inside(SetupField field) {
  if (field.End() > kSetupVariableSize) AFieldRunsPastTheEndOfSetup();
  return true;
}

constexpr bool EveryFieldFits() {
  for (size_t later = 0; later < std::size(kSetupFields); ++later) {
    Inside(kSetupFields[later]);
    for (size_t earlier = 0; earlier < later; ++earlier) Apart(kSetupFields[earlier], kSetupFields[later]);
  }
  return true;
}

}  // namespace setup_layout

static_assert(setup_layout::EveryFieldFits(), "each field of Setup has bytes of its own, inside the variable");
