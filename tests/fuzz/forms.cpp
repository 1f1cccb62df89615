/*
 * Runs form packages, expressions, configuration strings and compiled setup data through the
 * engine that a real setup uses. The targets that need an engine share one, started on the first
 * call to Driver and kept for later inputs. State therefore carries over from run to run, and
 * forms_package replaces its driver's last form before it publishes the input. Statuses are mostly
 * dropped; what counts is that handling the input breaks nothing and that the asserted rules hold.
 */
#include "engine/core/post_manager.h"
#include "engine/forms/callbacks.h"
#include "engine/forms/compiled_model.h"
#include "engine/forms/conditions.h"
#include "engine/forms/config_strings.h"
#include "engine/forms/control_editing.h"
#include "engine/forms/control_values.h"
#include "engine/forms/dynamic_forms.h"
#include "engine/forms/expressions/evaluator.h"
#include "engine/forms/expressions/mapped_questions.h"
#include "engine/forms/parser.h"
#include "engine/forms/parsing/compiled_pages.h"
#include "engine/forms/publishers.h"
#include "engine/forms/special_controls.h"
#include "platform/text.h"
#include "tests/fuzz/target.h"
#include "tests/support/engine/form_driver.h"
#include "tests/support/engine/started_engine.h"

namespace {

using namespace engine;

/// A running engine whose boxes do not wait, and a driver with two questions.
host::FormDriver& Driver() {
  // The lambda runs on the first call alone. The driver is not deleted, so references to it hold
  // until the process ends.
  static host::FormDriver& driver = *[] {
    host::StartEngine();
    gPostManager.ShowPostMessageBox = [](const char16_t*, const char16_t*, MessageBoxType, uint8_t*)
                                          EFIAPI { return EFI_SUCCESS; };
    gPostManager.ShowPostInfoBox = [](const char16_t*, const char16_t*, size_t, EFI_EVENT*)
                                       EFIAPI { return EFI_SUCCESS; };
    auto* made = new host::FormDriver;
    made->PublishForm([](ifr::Builder& f) {
      f.Numeric(host::FormDriver::At(1, 0), {});
      f.String(host::FormDriver::At(2, 8), 0, 8);
    });
    host::OpenForms();
    return made;
  }();
  return driver;
}

void Exercise(const PAGE_RECORD& page) {
  for (const CONTROL_RECORD* control : page.controls) {
    // A control may lead nowhere, but a page that it does name must be in the model.
    ASSERT(control->targetPage == kNoPage || GetPageRecord(control->targetPage));
    EvaluateControlConditions(*control);
    IfrGetSuppressIfValue(control->condition, control->question);
    // The target looks for faults in the handling; any status is an answer.
    (void)RefreshControlValue(*control);
    (void)ChangeQuestion(*control);
    // The two calls below may change the record they are given, so they get a copy and the model
    // keeps its own.
    CONTROL_RECORD copy = *control;
    SetSpecialControlValue(copy, 1);
    ExpandControlOpcodes(copy, IfrGetOptions(copy).list);
  }
  if (!page.controls.empty()) (void)LoadFormDefaults(page.index, EFI_HII_DEFAULT_CLASS_STANDARD);
  CheckInconsistentIf(page);
  (void)DiscardPageValues(page.index);
}

}  // namespace

// The input is what stands inside a formset. It arrives while setup runs, and then once more.
FUZZ_TARGET(forms_package) {
  host::FormDriver& driver = Driver();
  // An empty form takes the place of the last input's form, so that the first edition does not
  // meet its pages.
  driver.PublishForm([](ifr::Builder&) {});
  host::OpenForms();
  // The first round brings the input in as a new form, and the second replaces it with the same
  // bytes while the engine holds its pages.
  for (int edition = 0; edition < 2; ++edition) {
    driver.Publish([input](ifr::Builder& f) { f.Write(input); });
    ProcessPackageNotifications();
  }
  for (const PAGE_RECORD& page : Model().pages) {
    if (page.handle == driver.handle) Exercise(page);
  }
  // The driver outlives the input, so its record of calls would grow with the number of runs.
  driver.calls.clear();
  // Whatever the input did, the page of setup's own main form must still be found.
  ASSERT(FindPageByFormSetAndFormId(kMainFormSetGuid, HiiId(BoardForm::TabGroup)));
}

FUZZ_TARGET(expression) {
  // The input follows the header of a VALUE opcode here, while the second call takes it as the
  // opcode itself.
  const auto bytes = ByteWriter().Append(ifr::Op(EFI_IFR_VALUE_OP)).Append(input).Take();
  EXPRESSION_VALUE value;
  // The target looks for faults in the handling; any status is an answer.
  (void)EvaluateExpression(Driver().Control(1), Opcode(bytes), value);
  EvaluateQuestionExpression(Opcode(input), Driver().Control(1));
}

FUZZ_TARGET(config_string) {
  const std::u16string text = Widen(AsciiIn(input));
  // The buffer has 0 to 22 bytes, depending on the input's length: 50 bytes of input give 50 % 23
  // = 4. Values thus meet buffers that are too short for them, and an empty one.
  std::vector<uint8_t> data(input.size() % 23);
  // The target looks for faults in the handling; any status is an answer.
  (void)ApplyConfigValue(data, text);
  (void)ParseConfigResponse({}, text, 3, data);
  (void)ParseConfigResponse({.name = u"N", .flags = {.nameValue = true}}, text, 0, data);
}

FUZZ_TARGET(setup_data) {
  // The comma makes Driver() start the engine before the page is looked up. The export is then
  // kept for later inputs.
  static const OpcodeBlock board = (Driver(), ExportFormsPackage(FindPageByFormSetGuid(kMainFormSetGuid)->handle));
  const auto compiled = DecodeSetupData(input);
  if (!compiled) return;
  BindCompiledPages(*compiled, {{Driver().handle, board}});
  for (const CONTROL_RECORD& control : Model().controls) {
    EvaluateControlConditions(control);
    FindSpecialCondition(control);
  }
}
