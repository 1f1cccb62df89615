#pragma once

#include <gmock/gmock.h>

#include "engine/core/front_end.h"
#include "engine/core/var_cache.h"
#include "engine/forms/conditions.h"
#include "engine/forms/control_values.h"
#include "platform/config_text.h"
#include "platform/protocol.h"
#include "platform/text.h"
#include "tests/host/host.h"
#include "tests/support/engine/form_driver.h"
#include "tests/support/engine/started_engine.h"

namespace engine {

using host::FormDriver;
using ifr::Builder;
using ifr::Equals;
using ifr::Join;
using ifr::Op;
using testing::ElementsAre;

inline constexpr auto At = [](auto... place) { return FormDriver::At(place...); };

/// Shows one page, submits and discards it on request, and notes what it is told.
struct RecordingFrontEnd final : FrontEnd {
  EFI_STATUS StartGraphicalSetup() override { return onStart(); }
  void OnHotKey(SetupHotKey) override {}
  void RunExitAction(uint16_t) override {}
  EFI_STATUS HandleActionRequest(EFI_BROWSER_ACTION_REQUEST request) override {
    return request == EFI_BROWSER_ACTION_REQUEST_FORM_APPLY ? SubmitPageValues(shown) : DiscardPageValues(shown);
  }
  void OnPageRemoved(const PAGE_RECORD& page) override { removed.push_back(page.formId); }
  void RebindAdvancedPages() override {}
  void OnPageAdded(const PAGE_RECORD& page) override { added.push_back(page.formId); }
  void OnControlRefreshed(const CONTROL_RECORD& control) override { refreshed.push_back(control.questionId); }
  uint16_t CurrentAdvancedPageIndex() const override { return shown; }
  uint16_t DynamicPageParentIndex() const override { return dynamicParent; }
  void SwitchAdvancedPage(uint16_t page) override { shown = page; }
  EFI_STATUS ShowSentForm(std::span<const EFI_HII_HANDLE>, const std::optional<EFI_GUID>&) override {
    return EFI_NOT_FOUND;
  }
  bool ShowTimedMessageBox(std::u16string_view, std::u16string_view, uint8_t) override { return false; }
  std::optional<EFI_HII_POPUP_SELECTION> AskPopup(EFI_HII_POPUP_STYLE, EFI_HII_POPUP_TYPE,
                                                  std::u16string_view) override {
    return std::nullopt;
  }
  bool LendKeyboard() override { return false; }
  void TakeKeyboardBack() override {}
  uint8_t GetEditKeyFlags() const override { return 0; }
  EFI_STATUS ShowEditBox(EFI_HII_HANDLE, EFI_STRING_ID, EFI_STRING_ID, char16_t*, size_t) override {
    return EFI_UNSUPPORTED;
  }
  EFI_STATUS RunProfilePage(PROFILE_CALLBACK) override { return EFI_UNSUPPORTED; }

  std::function<EFI_STATUS()> onStart;
  PageIndex shown = kNoPage;
  PageIndex dynamicParent = 2;
  std::vector<uint16_t> removed, added, refreshed;
};

class FormsTest : public testing::Test {
 protected:
  FormsTest() {
    host::StartEngine();
    gFrontEnd = &frontEnd;
    static EFI_DEVICE_PATH_TO_TEXT_PROTOCOL pathsAsDigits{
        nullptr, [](const EFI_DEVICE_PATH_PROTOCOL* path, bool, bool)
                     EFIAPI { return PoolCopyOf(BytesToHexLower(DevicePath::From(path).View())); }};
    // The host's database takes every protocol that it is given once.
    (void)InstallProtocol(pathsAsDigits);
  }

  /// Publishes one form of these statements, and enters setup on it.
  void Open(const FormDriver::Forms& statements) {
    driver.PublishForm(statements);
    host::OpenForms();
    frontEnd.shown = driver.Page()->index;
  }

  void Set(EFI_QUESTION_ID id, uint64_t value) {
    ASSERT_EQ(WriteControlNumber(driver.Control(id), value), EFI_SUCCESS);
  }
  std::optional<uint64_t> Value(EFI_QUESTION_ID id) { return ReadControlNumber(driver.Control(id)); }
  ControlState State(EFI_QUESTION_ID id) { return EvaluateControlConditions(driver.Control(id)); }

  RecordingFrontEnd frontEnd;
  FormDriver driver;
};

inline ifr::Expression Byte(uint8_t value) { return Op(EFI_IFR_UINT8_OP, value); }
inline ifr::Expression ValueOf(EFI_QUESTION_ID id) { return Op(EFI_IFR_QUESTION_REF1_OP, id); }
inline constexpr ifr::Range kAnyByte{0, 255};

}  // namespace engine
