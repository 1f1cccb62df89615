// "Setup", the board's main settings variable, and the table of the fields that setup itself names. The board keeps the
// table of its own fields beside its forms, and the build checks the two tables together.
#pragma once

#include <algorithm>
#include <iterator>
#include <optional>
#include <span>

#include "platform/contracts/hardware_monitor.h"
#include "platform/variable.h"

inline constexpr Variable kSetupVariable{u"Setup", "EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9"_guid};
inline constexpr size_t kSetupVariableSize = 451;

/// The sensors whose readings the Monitor tab can hide, in the order of their bytes in "Setup".
inline constexpr SensorId kHideableSensors[] = {
    SensorId::CpuTemperature, SensorId::BoardTemperature, SensorId::CpuFan, SensorId::ChassisFan,
    SensorId::CoreVoltage,    SensorId::Rail3V3,          SensorId::Rail5V, SensorId::Rail12V,
};

// Each field of "Setup" that POST, setup's pages or the update give a meaning, as FIELD(name, first byte, width), in
// the order of their places; a field that a later layout added gives that layout's version after its width. Stored
// settings and the defaults hold these places: a new field takes bytes that no field of either table holds, and no
// field moves. Nothing here gives the bytes between them a meaning.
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
#define SETUP_BYTE(name, offset, width, ...) name = (offset),
  SETUP_FIELDS(SETUP_BYTE)
#undef SETUP_BYTE
};
}  // namespace SetupByte

/// A run of bytes of "Setup".
struct SetupField {
  const char* name;
  size_t offset;
  size_t width;
  /// The version of the layout that added it; 0 for the fields of the first.
  uint8_t since = 0;

  constexpr size_t End() const { return offset + width; }
  constexpr bool Overlaps(const SetupField& other) const { return offset < other.End() && other.offset < End(); }
};

/// A table's line, as `SetupField` holds it.
#define SETUP_FIELD(name, offset, width, ...) {#name, offset, width, __VA_OPT__(__VA_ARGS__ +) 0},

inline constexpr SetupField kSetupFields[] = {SETUP_FIELDS(SETUP_FIELD)};

namespace setup_layout {

constexpr const SetupField& FieldAt(std::span<const SetupField> fields, size_t offset) {
  return *std::find_if(fields.begin(), fields.end(),
                       [offset](const SetupField& entry) { return entry.offset == offset; });
}

// Never defined: where a field does not fit, checking the tables calls one of them, which stops the build, and the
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

/// Whether each field has bytes of its own inside the variable.
constexpr bool EveryFieldFits(std::span<const SetupField> fields) {
  for (size_t later = 0; later < fields.size(); ++later) {
    Inside(fields[later]);
    for (size_t earlier = 0; earlier < later; ++earlier) Apart(fields[earlier], fields[later]);
  }
  return true;
}

}  // namespace setup_layout

/// How many bytes a field holds.
constexpr size_t WidthOf(SetupByte::Field field) { return setup_layout::FieldAt(kSetupFields, field).width; }

/// The byte that hides a sensor's reading; none for a sensor that the Monitor tab cannot hide.
constexpr std::optional<size_t> IgnoredSensorByte(SensorId sensor) {
  const SensorId* listed = std::find(std::begin(kHideableSensors), std::end(kHideableSensors), sensor);
  if (listed == std::end(kHideableSensors)) return std::nullopt;
  return SetupByte::IgnoredSensors + static_cast<size_t>(listed - std::begin(kHideableSensors));
}

static_assert(setup_layout::EveryFieldFits(kSetupFields), "each field of Setup has bytes of its own, inside it");
