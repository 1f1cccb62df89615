#include <ctime>

#include "platform/event.h"
#include "platform/text.h"
#include "tests/host/internal.h"

namespace host {
namespace {

constexpr size_t kLargestVariable = 33 << 10;

struct StoredVariable {
  std::u16string name;
  EFI_GUID guid;
  uint32_t attributes;
  std::vector<uint8_t> value;
};

auto& gVariables = *new std::vector<StoredVariable>;

/// The wall clock at power-on: 2024-06-01 12:00:00.
time_t gEpoch = 1'717'243'200;
EFI_TIME gWakeupTime{};

/// What a variable takes in the store: a header as large as an authenticated store's, its name and its value.
size_t StoredSize(const StoredVariable& variable) {
  constexpr size_t kHeader = 60;
  return kHeader + (variable.name.size() + 1) * sizeof(char16_t) + variable.value.size();
}

size_t StoreInUse() {
  size_t used = 0;
  for (const StoredVariable& variable : gVariables)
    used += variable.attributes & EFI_VARIABLE_NON_VOLATILE ? StoredSize(variable) : 0;
  return used;
}

auto Find(const char16_t* name, const EFI_GUID* guid) {
  return std::find_if(gVariables.begin(), gVariables.end(),
                      [=](const auto& each) { return each.name == name && each.guid == *guid; });
}

EFI_STATUS GetVariable(const char16_t* name, const EFI_GUID* guid, uint32_t* attributes, size_t* size, void* data) {
  const auto variable = Find(name, guid);
  if (variable == gVariables.end()) return EFI_NOT_FOUND;
  if (attributes) *attributes = variable->attributes;
  return Deliver(variable->value, size, data);
}

EFI_STATUS GetNextVariableName(size_t* size, char16_t* name, EFI_GUID* guid) {
  auto next = gVariables.begin();
  if (*name != 0) {
    next = Find(name, guid);
    if (next++ == gVariables.end()) return EFI_INVALID_PARAMETER;
  }
  if (next == gVariables.end()) return EFI_NOT_FOUND;
  RETURN_IF_ERROR(Deliver(ByteWriter().Text(next->name).View(), size, name));
  *guid = next->guid;
  return EFI_SUCCESS;
}

EFI_STATUS SetVariable(const char16_t* name, const EFI_GUID* guid, uint32_t attributes, size_t size, const void* data) {
  if (gFaults.variableWrite && gFaults.variableWrite(name)) return EFI_DEVICE_ERROR;
  const auto variable = Find(name, guid);
  const bool exists = variable != gVariables.end();
  if (*name == 0 || size > kLargestVariable || (exists && attributes != 0 && attributes != variable->attributes))
    return EFI_INVALID_PARAMETER;
  ++gRecords.variableWrites;
  if (size == 0 || attributes == 0) {
    if (!exists) return EFI_NOT_FOUND;
    gVariables.erase(variable);
  } else {
    StoredVariable stored{name, *guid, attributes, ToVector(BytesAt(data, size))};
    const size_t replaced = exists && variable->attributes & EFI_VARIABLE_NON_VOLATILE ? StoredSize(*variable) : 0;
    if (attributes & EFI_VARIABLE_NON_VOLATILE && StoreInUse() - replaced + StoredSize(stored) > gVariableStore.size)
      return EFI_OUT_OF_RESOURCES;
    (exists ? *variable : gVariables.emplace_back()) = std::move(stored);
  }
  return EFI_SUCCESS;
}

EFI_STATUS QueryVariableInfo(uint32_t, uint64_t* total, uint64_t* remaining, uint64_t* largest) {
  *total = gVariableStore.size;
  *remaining = gVariableStore.size - std::min(StoreInUse(), gVariableStore.size);
  *largest = kLargestVariable;
  return EFI_SUCCESS;
}

time_t Uptime() { return static_cast<time_t>(gNow / Seconds(1)); }

EFI_STATUS GetTime(EFI_TIME* time, void*) {
  const time_t now = gEpoch + Uptime();
  tm parts{};
  gmtime_r(&now, &parts);
  const auto byte = [](int value) { return static_cast<uint8_t>(value); };
  *time = {static_cast<uint16_t>(parts.tm_year + 1900),
           byte(parts.tm_mon + 1),
           byte(parts.tm_mday),
           byte(parts.tm_hour),
           byte(parts.tm_min),
           byte(parts.tm_sec)};
  time->TimeZone = EFI_UNSPECIFIED_TIMEZONE;
  return EFI_SUCCESS;
}

EFI_STATUS SetTime(const EFI_TIME* time) {
  const tm wanted{time->Second, time->Minute, time->Hour, time->Day, time->Month - 1, time->Year - 1900};
  tm normal = wanted;
  const time_t moment = timegm(&normal);
  const bool real = std::memcmp(&normal, &wanted, offsetof(tm, tm_wday)) == 0;
  if (!real || time->Year < 1970 || time->Year > 2099) return EFI_INVALID_PARAMETER;
  gEpoch = moment - Uptime();
  return EFI_SUCCESS;
}

EFI_STATUS GetWakeupTime(bool* enabled, bool* pending, EFI_TIME* time) {
  *enabled = gWakeupTime.Year != 0;
  *pending = false;
  *time = gWakeupTime;
  return EFI_SUCCESS;
}

EFI_STATUS SetWakeupTime(bool enable, const EFI_TIME* time) {
  gWakeupTime = enable ? *time : EFI_TIME{};
  return EFI_SUCCESS;
}

void ResetSystem(EFI_RESET_TYPE type, EFI_STATUS, size_t, const void*) {
  gRecords.resets.push_back(type);
  Halt();
}

}  // namespace

std::vector<uint8_t> SaveNvram() {
  ByteWriter out;
  for (const auto& [name, guid, attributes, value] : gVariables) {
    if (attributes & EFI_VARIABLE_NON_VOLATILE)
      out.Text(name).Write(guid).U32(attributes).U32(value.size()).Append(value);
  }
  return out.Take();
}

void LoadNvram(Bytes saved) {
  gVariables.clear();
  for (ByteReader in(saved); !in.AtEnd();)
    gVariables.push_back({*in.Text(), *in.Read<EFI_GUID>(), *in.U32(), ToVector(*in.Take(*in.U32()))});
}

void InstallRuntimeServices(EFI_RUNTIME_SERVICES& services) {
  services.GetVariable = Exported<GetVariable>;
  services.GetNextVariableName = Exported<GetNextVariableName>;
  services.SetVariable = Exported<SetVariable>;
  services.QueryVariableInfo = Exported<QueryVariableInfo>;
  services.GetTime = Exported<GetTime>;
  services.SetTime = Exported<SetTime>;
  services.GetWakeupTime = Exported<GetWakeupTime>;
  services.SetWakeupTime = Exported<SetWakeupTime>;
  services.ResetSystem = Exported<ResetSystem>;
}

}  // namespace host
