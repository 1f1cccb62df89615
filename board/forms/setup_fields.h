// The fields of "Setup" that only the board's forms name, beside setup's own, and the layout that the two make.
#pragma once

#include <array>

#include "platform/contracts/setup_layout.h"

// As in setup's table, FIELD(name, first byte, width), and after the width the version of the layout that added it.
// A new field takes bytes that no field of either table holds, and the version one above the highest of both.
#define BOARD_SETUP_FIELDS(FIELD)                                                       \
  /* Advanced: the processor. */                                                        \
  FIELD(Virtualization, 100, 1)                                                         \
  FIELD(Multithreading, 101, 1)                                                         \
  FIELD(ExecuteDisable, 102, 1)                                                         \
  FIELD(IdleStates, 103, 1)                                                             \
  FIELD(Iommu, 104, 1)                                                                  \
  /* Advanced: SATA, with a switch for each port. */                                    \
  FIELD(SataController, 110, 1)                                                         \
  FIELD(SmartSelfTest, 111, 1)                                                          \
  FIELD(SataPorts, 112, 4)                                                              \
  /* Advanced: USB. */                                                                  \
  FIELD(LegacyUsb, 120, 1)                                                              \
  FIELD(XhciHandOff, 121, 1)                                                            \
  FIELD(UsbMassStorage, 122, 1)                                                         \
  /* Advanced: the onboard devices. */                                                  \
  FIELD(Audio, 130, 1)                                                                  \
  FIELD(Lan, 131, 1)                                                                    \
  FIELD(LanOptionRom, 132, 1)                                                           \
  FIELD(SerialPort, 133, 1)                                                             \
  FIELD(PrimaryDisplay, 134, 1)                                                         \
  FIELD(Above4G, 135, 1)                                                                \
  /* Advanced: power. */                                                                \
  FIELD(AfterPowerLoss, 140, 1)                                                         \
  FIELD(ErpReady, 141, 1)                                                               \
  FIELD(WakeByPcie, 142, 1)                                                             \
  FIELD(WakeByKeyboard, 143, 1)                                                         \
  FIELD(WakeByClock, 144, 1)                                                            \
  FIELD(WakeHour, 145, 1)                                                               \
  FIELD(WakeMinute, 146, 1)                                                             \
  /* Tuning. */                                                                         \
  FIELD(CoreBoost, 150, 1)                                                              \
  FIELD(LoadLine, 151, 1)                                                               \
  /* The layout of the stored copy, which the board brings up to date at each start. */ \
  FIELD(LayoutVersion, 450, 1, 1)

namespace SetupByte {
/// Each of the board's fields' first byte, under its name.
enum BoardField : size_t {
#define SETUP_BYTE(name, offset, width, ...) name = (offset),
  BOARD_SETUP_FIELDS(SETUP_BYTE)
#undef SETUP_BYTE
};
}  // namespace SetupByte

inline constexpr SetupField kBoardSetupFields[] = {BOARD_SETUP_FIELDS(SETUP_FIELD)};

/// Setup's fields, then the board's.
inline constexpr auto kEverySetupField = [] {
  std::array<SetupField, std::size(kSetupFields) + std::size(kBoardSetupFields)> every{};
  std::copy(std::begin(kSetupFields), std::end(kSetupFields), every.begin());
  std::copy(std::begin(kBoardSetupFields), std::end(kBoardSetupFields), every.begin() + std::size(kSetupFields));
  return every;
}();

static_assert(setup_layout::EveryFieldFits(kEverySetupField),
              "each field of Setup, setup's or the board's, has bytes of its own, inside it");

/// The highest version that a field gives.
inline constexpr uint8_t kSetupLayoutVersion =
    std::max_element(kEverySetupField.begin(), kEverySetupField.end(),
                     [](const SetupField& one, const SetupField& other) { return one.since < other.since; })
        ->since;

constexpr size_t WidthOf(SetupByte::BoardField field) { return setup_layout::FieldAt(kBoardSetupFields, field).width; }

namespace board {

/// Gives each field that a layout after that of the stored copy added the value that a new machine has, and the copy
/// the version of `fields`; every other byte stays as stored. False where nothing was to be added.
bool AddNewSetupFields(std::span<uint8_t> stored, Bytes factory, std::span<const SetupField> fields = kEverySetupField);

}  // namespace board
