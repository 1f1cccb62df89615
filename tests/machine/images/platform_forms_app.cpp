// Runs a forms engine of its own, without a screen, on the forms of the platform's drivers.
//
// It reports what the model has of each formset and whether an idle save changes a variable. Then it works off the
// lines of the variable "FormsScript", each of which names a question by its prompt:
//
//   prompt=value   changes it as the user would      prompt!   presses it      prompt?   reports its value

#include "engine/core/settings/defaults.h"
#include "engine/core/settings/save.h"
#include "engine/core/setup_data.h"
#include "engine/forms/callbacks.h"
#include "engine/forms/control_values.h"
#include "engine/forms/dynamic_forms.h"
#include "engine/forms/form_browser.h"
#include "engine/forms/options.h"
#include "platform/algorithm.h"
#include "platform/debug.h"
#include "platform/entry.h"
#include "platform/firmware_file.h"
#include "platform/protocol.h"
#include "platform/text.h"

namespace {

using namespace engine;

constexpr EFI_GUID kSetupFile = "B16D04E9-8F27-4C53-A1BE-57E2C9D3F408"_guid;
constexpr Variable kScript{u"FormsScript", "0F6B3D52-7A19-4C84-B2E7-95D1C8A4306F"_guid};

std::u16string StringOf(EFI_HII_HANDLE handle, EFI_STRING_ID id) {
  return std::u16string(Trimmed<char16_t>(GetHiiString(handle, id).value_or(u"")));
}

EFI_STATUS OpenForms() {
  const Buffer section = FindFirmwareSection(kSetupFile, EFI_SECTION_FREEFORM_SUBTYPE_GUID);
  RETURN_IF_ERROR(ResolveSetupDataTables(Bytes(section).subspan(sizeof(EFI_GUID))));
  // Drivers keep the pointer to the browser that they found, so this one takes over its table.
  *Locate<EFI_FORM_BROWSER2_PROTOCOL>() = FormBrowser();
  RETURN_IF_ERROR(OpenFormsWithDefaults());
  ProcessPackageNotifications();
  return EFI_SUCCESS;
}

void ReportFormSets() {
  for (const FORMSET_ENTRY& entry : Model().formSets) {
    if (ReadAt<EFI_GUID>(entry.FormSet().After<EFI_IFR_FORM_SET>()) != EFI_HII_PLATFORM_SETUP_FORMSET_GUID) continue;
    size_t published = 0, modelled = 0;
    for (Opcode opcode = entry.FormSet(); opcode; opcode = opcode.Next()) published += opcode.IsQuestion();
    for (const CONTROL_RECORD& control : Model().controls)
      modelled += control.handle == entry.handle && control.page != kRootPage && control.question.IsQuestion();
    DebugPrint("formset %s: %d of %d questions\n", StringOf(entry.handle, IfrGetTitle(entry.FormSet())), modelled,
               published);
  }
}

void ReportIdleSave() {
  std::vector<std::pair<VariableName, Buffer>> before;
  for (const VariableName& v : ListVariables()) before.emplace_back(v, Variable{v.name.c_str(), v.guid}.Read());
  DebugPrint("idle save: %d\n", SaveChangesNoPrompt());
  for (const VariableName& v : ListVariables()) {
    const auto* old =
        FindIf(before, [&](const auto& entry) { return entry.first.name == v.name && entry.first.guid == v.guid; });
    if (!old || !SameBytes(old->second, Variable{v.name.c_str(), v.guid}.Read()))
      DebugPrint("idle save wrote %s\n", v.name);
  }
}

std::u16string ValueOf(const CONTROL_RECORD& control) {
  if (control.Is(ControlType::String)) return ReadControlText(control);
  const uint64_t number = ReadControlNumber(control).value_or(UINT64_MAX);
  const IfrOptions options = control.Is(ControlType::OneOf) ? IfrGetOptions(control) : IfrOptions();
  const IfrOption* option = FindBy(options.list, &IfrOption::value, number);
  return option ? StringOf(options.handle, option->text) : Format(u"%d", number);
}

EFI_STATUS Write(const CONTROL_RECORD& control, std::u16string_view value) {
  if (control.Is(ControlType::String)) return WriteControlText(control, value);
  if (!control.Is(ControlType::OneOf)) return WriteControlNumber(control, ParseNumber(value).value_or(0));
  const IfrOptions options = IfrGetOptions(control);
  const IfrOption* option =
      FindIf(options.list, [&](const IfrOption& o) { return StringOf(options.handle, o.text) == value; });
  return option ? WriteControlNumber(control, option->value) : EFI_NOT_FOUND;
}

EFI_STATUS Run(std::u16string_view line) {
  const size_t end = line.find_first_of(u"=!?");
  const CONTROL_RECORD* control = FindIf(Model().controls, [&](const CONTROL_RECORD& c) {
    return c.question && StringOf(c.handle, c.prompt) == line.substr(0, end);
  });
  if (!control || end == line.npos) return EFI_NOT_FOUND;
  if (line[end] == u'?') {
    DebugPrint("value %s=%s\n", line.substr(0, end), ValueOf(*control));
    return EFI_SUCCESS;
  }
  QuestionChange change;
  if (line[end] == u'=') change.write = [&] { return Write(*control, line.substr(end + 1)); };
  return ChangeQuestion(*control, change).status;
}

}  // namespace

EFI_STATUS ImageMain() {
  DebugPrint("forms opened: %r\n", OpenForms());
  ReportFormSets();
  ReportIdleSave();
  const std::u16string script = Widen(AsciiIn(kScript.Read()));
  for (std::u16string_view rest = script; !rest.empty();) {
    const std::u16string_view line = NextField(rest, u'\n');
    DebugPrint("step %s: %r\n", line, Run(line));
    ProcessPackageNotifications();
  }
  DebugPrint("forms saved: %d\n", SaveChangesNoPrompt());
  for (;;) gBS->Stall(1'000'000);  // The browser's table leads into this image.
}
