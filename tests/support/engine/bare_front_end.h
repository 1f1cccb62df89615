/*
 * Gives the engine a front end that shows nothing, so engine code can run without any user
 * interface. Notifications are ignored, questions to the user come back unanswered, and requests
 * to show something are mostly refused with an error. Only the start of setup can be changed by a
 * test, through a function that it assigns.
 */
#pragma once

#include <functional>

#include "engine/core/front_end.h"

namespace host {

/// A front end without pages, whose setup is one function. It is the engine's for as long as it lives.
struct BareFrontEnd : engine::FrontEnd {
  // Only one may live at a time: the destructor leaves a null pointer and does not restore an
  // earlier front end.
  BareFrontEnd() { engine::gFrontEnd = this; }
  virtual ~BareFrontEnd() { engine::gFrontEnd = nullptr; }

  EFI_STATUS StartGraphicalSetup() override { return onStart(); }
  void OnHotKey(engine::SetupHotKey) override {}
  void RunExitAction(uint16_t) override {}
  EFI_STATUS HandleActionRequest(EFI_BROWSER_ACTION_REQUEST) override { return EFI_SUCCESS; }
  void OnPageRemoved(const engine::PAGE_RECORD&) override {}
  void RebindAdvancedPages() override {}
  void OnPageAdded(const engine::PAGE_RECORD&) override {}
  void OnControlRefreshed(const engine::CONTROL_RECORD&) override {}
  uint16_t CurrentAdvancedPageIndex() const override { return 0; }
  uint16_t DynamicPageParentIndex() const override { return 0; }
  void SwitchAdvancedPage(uint16_t) override {}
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

  // Must not be left empty, since calling an empty `std::function` throws. By default setup ends
  // at once with success.
  std::function<EFI_STATUS()> onStart = [] { return EFI_SUCCESS; };
};

}  // namespace host
