/*
 * Builds a column of sensor names and values once, then keeps it fresh by rereading one value at a
 * tick. Constant tables say which sensors belong to which group, and building turns each sensor
 * into a cell whose value label carries its Reading as a parameter. The tick handler finds those
 * labels again by their key, so the item tree serves as the list of what to refresh. A position
 * kept at file level carries the round on from tick to tick.
 */
#include "frontend/pages/advanced/monitor_column.h"

#include "frontend/items/shared_styles.h"
#include "frontend/session.h"
#include "frontend/system/readings.h"
#include "generated/setup_strings.h"

namespace frontend {
namespace {

enum class Key { Column, Icon, Title, Groups, Rule, GroupTitle, Cell, WideCell, Name, Value };

struct Sensor {
  Reading reading;
  SetupString name;
};

struct SensorGroup {
  SetupString title;
  std::span<const Sensor> sensors;
};

constexpr Sensor kCpuSensors[] = {{Reading::CpuSpeed, Str::CpuFrequency},
                                  {Reading::CpuTemperature, Str::CpuTemperature},
                                  {Reading::ReferenceClock, Str::ApuFrequency},
                                  {Reading::CoreVoltage, Str::CoreVoltage},
                                  {Reading::CpuRatio, Str::CpuRatio}};
constexpr Sensor kMemorySensors[] = {{Reading::MemorySpeed, Str::MemoryFrequency},
                                     {Reading::MemoryVoltage, Str::MemoryVoltage},
                                     {Reading::MemorySize, Str::MemoryCapacity}};
constexpr Sensor kRailSensors[] = {
    {Reading::Rail12V, Str::Rail12V}, {Reading::Rail5V, Str::Rail5V}, {Reading::Rail3V3, Str::Rail3V3}};
constexpr SensorGroup kGroups[] = {
    {Str::CpuGroup, kCpuSensors}, {Str::MemoryGroup, kMemorySensors}, {Str::VoltageGroup, kRailSensors}};

// Grows by one with each reading tried and is not reset when the column is built again. The modulo
// where it is used brings it into range.
size_t gNextCell = 0;

// A sensor that gives no text keeps the one on show, and an unchanged text is not set again.
void ShowReading(ITEM_NODE& label) {
  const auto text = GetDashboardText(label.Parameter<Reading>());
  if (text && *text != ui::TextOf(label.descriptor.value)) SetItemValue(label, *text);
}

/// Reads one sensor, as each may be slow.
void OnHardwareMonitorTick(ITEM_NODE& column) {
  // Leaving before the count moves means that the sensor whose turn it was comes first at the next
  // free tick.
  if (IsPointerBusy()) return;
  std::vector<ITEM_NODE*> values;
  // The rules and group titles are children of the same flow. They hold no value label, so only
  // the sensor cells add to the list, in the order of the tables.
  for (const ItemRef& cell : ItemAt(column, Key::Groups).children) {
    if (ITEM_NODE* value = FindItemByKey(*cell, Key::Value)) values.push_back(value);
  }
  // The tables give 5 + 3 + 3 = 11 labels, so a count of 11 gives 11 % 11 = 0 and the round starts
  // again at the CPU speed. With no label at all the modulo would divide by zero, so at least one
  // sensor must stay in the tables.
  ShowReading(*values[gNextCell++ % values.size()]);
}

constexpr PAGE_WIDGET_RECORD kColumn[] = {
    Page(Key::Column).OnTick(OnHardwareMonitorTick),
    Image(Key::Icon).In(Key::Column),
    Label(Key::Title, Str::HardwareMonitor).In(Key::Column),
    Flow(Key::Groups).In(Key::Column),
};

constexpr int kCellWidth = 82, kCellHeight = 48;

constexpr auto kColumnStyles = Styles(
    Style(Key::Column, Box(844, 80, 180, 608), Set(Prop::TickPeriod, 2)),
    Style(Key::Icon, Box(12, 7, theme::kIconSize, theme::kIconSize), Picture(Img::MonitorIcon), style::kKeepShape),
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
    // The last of an odd number takes a whole line: the fifth CPU sensor gets a wide cell, while
    // the last of a group of four would not. The test compares addresses, so `sensor` must remain
    // a reference into the span; a copy would never match.
    const bool alone = &sensor == &group.sensors.back() && group.sensors.size() % 2 != 0;
    ITEM_NODE& cell = AppendChildItem(groups, Page(alone ? Key::WideCell : Key::Cell), kColumnStyles);
    AppendChildItem(cell, Label(Key::Name, sensor.name), kColumnStyles);
    ITEM_NODE& value = AppendChildItem(cell, Label(Key::Value).For(sensor.reading), kColumnStyles);
    SetItemValue(value, GetDashboardText(sensor.reading).value_or(std::u16string(kNotAvailable)));
  }
}

}  // namespace

void BuildHardwareMonitorPanel(ITEM_NODE& frame) {
  // The column has to be added first, because the groups go into the flow that it brings.
  AppendItems(frame, kColumn, kColumnStyles);
  for (const SensorGroup& group : kGroups) AppendGroup(ItemAt(frame, Key::Groups), group);
}

}  // namespace frontend
