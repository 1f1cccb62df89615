#include "engine/forms/options.h"

#include "engine/core/strings.h"
#include "engine/forms/conditions.h"
#include "engine/forms/ifr_fields.h"

namespace engine {
namespace {

std::vector<Opcode> CollectOneOfOptions(const CONTROL_RECORD& control) {
  std::vector<Opcode> options;
  const uint8_t* hiddenEnd = control.question.Address();
  for (const Opcode opcode : control.question.Scope()) {
    if (opcode.Address() < hiddenEnd) continue;
    if (opcode.Is(EFI_IFR_ONE_OF_OPTION_OP)) options.push_back(opcode);
    if (opcode.Is(EFI_IFR_SUPPRESS_IF_OP) &&
        EvaluateOpcodeCondition(control, opcode, opcode.Next()) == ControlState::Suppressed) {
      hiddenEnd = opcode.Address() + opcode.WithScope().size();
    }
  }
  return options;
}

}  // namespace

IfrOptions IfrGetOptions(const CONTROL_RECORD& control) {
  if (control.question.Is(EFI_IFR_CHECKBOX_OP))
    return {gEngineStrings, {{HiiId(Str::Disabled), false}, {HiiId(Str::Enabled), true}}};
  IfrOptions options{control.handle};
  for (const Opcode opcode : CollectOneOfOptions(control)) {
    const auto option = opcode.As<EFI_IFR_ONE_OF_OPTION>();
    const Bytes value = opcode.After<EFI_IFR_ONE_OF_OPTION>();
    options.list.push_back({option.Option, NumberIn(value.first(std::min(value.size(), ElementOf(opcode).size))),
                            (option.Flags & EFI_IFR_OPTION_DEFAULT) != 0});
  }
  return options;
}

ElementInfo IfrGetElementInfo(const CONTROL_RECORD& control) {
  const std::vector<Opcode> options = CollectOneOfOptions(control);
  return options.empty() ? ElementInfo() : ElementOf(options.front());
}

}  // namespace engine
