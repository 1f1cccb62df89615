// All that the engine asks of the layer above it.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "platform/contracts/profile_callback.h"
#include "platform/uefi/hii.h"
#include "platform/uefi/hii_popup.h"

namespace engine {

struct CONTROL_RECORD;
struct PAGE_RECORD;

enum class SetupHotKey {
  Favourites,
  SwitchMode,
  BootMenu,
  Screenshot,
  FanControl,
  SaveAndReset,  ///< F10: the list of changes, then save and reset.
  PreviousValues,
  OptimizedDefaults,
  Help,
  Exit,
  Nothing
};

class FrontEnd {
 public:
  /// Returns when the user leaves setup.
  [[nodiscard]] virtual EFI_STATUS StartGraphicalSetup() = 0;

  virtual void OnHotKey(SetupHotKey key) = 0;
  /// Runs the exit-menu action with that id, if there is one.
  virtual void RunExitAction(uint16_t id) = 0;
  /// Carries out what a driver's callback asked for. The engine itself keeps a discarded value from being written back.
  [[nodiscard]] virtual EFI_STATUS HandleActionRequest(EFI_BROWSER_ACTION_REQUEST request) = 0;

  /// The page's formset is going; its records are still whole, and stay where they are afterwards.
  virtual void OnPageRemoved(const PAGE_RECORD& page) = 0;
  /// A formset was parsed while setup runs, perhaps into the places of removed pages.
  virtual void RebindAdvancedPages() = 0;
  /// Follows for each page of that formset, once its variables are in the caches.
  virtual void OnPageAdded(const PAGE_RECORD& page) = 0;
  /// The cached value may have changed behind the user's back.
  virtual void OnControlRefreshed(const CONTROL_RECORD& control) = 0;

  virtual uint16_t CurrentAdvancedPageIndex() const = 0;
  /// The page that holds the list of dynamic pages, which take it as their parent; 0 while there is none.
  virtual uint16_t DynamicPageParentIndex() const = 0;
  /// The shown page was removed: `page` is its next edition, or else the parent of the dynamic pages.
  virtual void SwitchAdvancedPage(uint16_t page) = 0;
  /// Shows the top page of forms that a driver sent from its callback, and returns once the user or the driver has
  /// left them. `EFI_NOT_FOUND` when none of them is a page.
  [[nodiscard]] virtual EFI_STATUS ShowSentForm(std::span<const EFI_HII_HANDLE> handles,
                                                const std::optional<EFI_GUID>& formSet) = 0;

  /// A driver's box, and the button that the user chose; nothing, having shown nothing, while setup is not on the
  /// screen.
  virtual std::optional<EFI_HII_POPUP_SELECTION> AskPopup(EFI_HII_POPUP_STYLE style, EFI_HII_POPUP_TYPE type,
                                                          std::u16string_view text) = 0;
  /// A driver's callback waits for a key that it reads from the console itself. Each call is one turn of the pointer
  /// on the on-screen keyboard, which the first puts up beside what the driver has drawn; false, having shown nothing,
  /// while setup is not on the screen or has no keyboard to offer.
  virtual bool LendKeyboard() = 0;
  /// The callback that the keyboard served has returned: the keyboard goes, and the page is drawn again over whatever
  /// the driver drew.
  virtual void TakeKeyboardBack() = 0;
  /// A box with Ok that also closes by itself after `seconds`. False, having shown nothing, while setup is not on the
  /// screen.
  virtual bool ShowTimedMessageBox(std::u16string_view title, std::u16string_view text, uint8_t seconds) = 0;

  // What other drivers reach through the setup service protocol.
  virtual uint8_t GetEditKeyFlags() const = 0;
  [[nodiscard]] virtual EFI_STATUS ShowEditBox(EFI_HII_HANDLE, EFI_STRING_ID title, EFI_STRING_ID prompt,
                                               char16_t* text, size_t mostCharacters) = 0;
  [[nodiscard]] virtual EFI_STATUS RunProfilePage(PROFILE_CALLBACK) = 0;

 protected:
  ~FrontEnd() = default;
};

/// Set by the layer above before the engine's entry runs. Null in a driver that has no setup screens.
inline FrontEnd* gFrontEnd = nullptr;

}  // namespace engine
