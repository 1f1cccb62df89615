#include "frontend/pages/advanced/monitor_column.h"

#include "frontend/items/shared_styles.h"
#include "generated/setup_strings.h"

namespace frontend {
namespace {

enum class Key { Column, Icon, Title, Groups, Rule, GroupTitle, Cell, WideCell, Name, Value };

struct Sensor {
  /// The reading's number among the system's texts.
  uint32_t code;
  EFI_STRING_ID name;
};

struct SensorGroup {
  EFI_STRING_ID title;
  std::span<const Sensor> sensors;
};

constexpr Sensor kCpuSensors[] = {{2, Str::CpuFrequency},
                                  {6, Str::CpuTemperature},
                                  {3, Str::ApuFrequency},
                                  {5, Str::CoreVoltage},
                                  {4, Str::CpuRatio}};
constexpr Sensor kMemorySensors[] = {{9, Str::MemoryFrequency}, {10, Str::MemoryVoltage}, {12, Str::MemoryCapacity}};
constexpr Sensor kRailSensors[] = {{15, Str::Rail12V}, {14, Str::Rail5V}, {13, Str::Rail3V3}};
constexpr SensorGroup kGroups[] = {
    {Str::CpuGroup, kCpuSensors}, {Str::MemoryGroup, kMemorySensors}, {Str::VoltageGroup, kRailSensors}};

constexpr PAGE_WIDGET_RECORD kColumn[] = {
    Page(Key::Column),
    Image(Key::Icon).In(Key::Column),
    Label(Key::Title, Str::HardwareMonitor).In(Key::Column),
    Flow(Key::Groups).In(Key::Column),
};

constexpr int kCellWidth = 82, kCellHeight = 48;

constexpr auto kColumnStyles =
    Styles(Style(Key::Column, Box(844, 80, 180, 608), Set(Prop::TickPeriod, 2)),
           Style(Key::Icon, Box(12, 7, theme::kIconSize, theme::kIconSize), Picture(Img::MonitorIcon)),
           Style(Key::Title, At(36, 7), Width(142), style::kBodyText),
           Style(Key::Groups, Box(12, 30, 2 * kCellWidth + 2, 576)),
           Style(Key::Rule, Size(2 * kCellWidth - theme::kGrid, 1), Fill(theme::kRule)),
           Style(Key::GroupTitle, Margins(0, 12), Width(2 * kCellWidth), style::kHeading),
           Style(Key::Cell, Size(kCellWidth, kCellHeight)), Style(Key::WideCell, Size(2 * kCellWidth, kCellHeight)),
           Style(Key::Name, Width(kCellWidth), style::kCaption),
           Style(Key::Value, At(0, 17), Width(kCellWidth), style::kBodyText));

void AppendGroup(ITEM_NODE& groups, const SensorGroup& group) {
  AppendChildItem(groups, Image(Key::Rule), kColumnStyles);
  AppendChildItem(groups, Label(Key::GroupTitle, group.title), kColumnStyles);
  for (const Sensor& sensor : group.sensors) {
    const bool alone = &sensor == &group.sensors.back() && group.sensors.size() % 2 != 0;
    ITEM_NODE& cell = AppendChildItem(groups, Page(alone ? Key::WideCell : Key::Cell), kColumnStyles);
    AppendChildItem(cell, Label(Key::Name, sensor.name), kColumnStyles);
    SetItemValue(AppendChildItem(cell, Label(Key::Value).For(sensor.code), kColumnStyles), u"N/A");
  }
}

}  // namespace

void BuildHardwareMonitorPanel(ITEM_NODE& frame) {
  AppendItems(frame, kColumn, kColumnStyles);
  for (const SensorGroup& group : kGroups) AppendGroup(ItemAt(frame, Key::Groups), group);
}

}  // namespace frontend
