// The way into the flash utility, and the dialog that asks where the update is to come from.
#include "engine/core/strings.h"
#include "frontend/dialogs/dialog.h"
#include "frontend/flash_utility_link.h"
#include "platform/contracts/engine_variables.h"
#include "platform/hob.h"
#include "update/flash/flash_page.h"
#include "update/flash/install_image.h"
#include "update/internet/internet_page.h"
#include "update/two_step_choice.h"

namespace update {
namespace {

using namespace frontend;

enum class Key { Storage, Internet, StorageIcon, InternetIcon };

constexpr PAGE_WIDGET_RECORD kMethodRows[] = {
    Label(DialogKey::Text, Str::SelectUpdateMethod),
    Image(Key::StorageIcon),
    Button(Key::Storage, Str::ViaStorage).OnActivate(PressChoice<ShowFlashMainPage>),
    Image(Key::InternetIcon),
    Button(Key::Internet, Str::ViaInternet).OnActivate(PressChoice<OpenInternetUpdatePage>),
    kChoiceMark,
    kNextButton,
    // The pointer's way out, where the keyboard has Escape.
    Button(DialogKey::Cancel, Str::Cancel).OnActivate(LeaveFlashUtility),
};

constexpr auto kMethodStyles = Styles(ChoiceCard(Key::Storage, Key::StorageIcon, Img::StorageCard, 0, 2),
                                      ChoiceCard(Key::Internet, Key::InternetIcon, Img::InternetCard, 1, 2));

/// Whoever made the request may have given the variable other attributes, with which it would outlive a plain write.
[[nodiscard]] EFI_STATUS ClearUpdateRequest() {
  constexpr uint8_t kNoRequest = 0;
  if (!EFI_ERROR(kEnterJyUpdate.Update(BytesOf(kNoRequest)))) return EFI_SUCCESS;
  // A variable that cannot be deleted is written over below.
  (void)kEnterJyUpdate.Delete();
  return kEnterJyUpdate.WriteAs(kNoRequest);
}

}  // namespace

// Escape calls the update off, rather than taking the way that the page behind offers.
void ShowUpdateMethodDialog() {
  ShowFlashMainPage();
  ShowChoiceDialog(Str::UpdateMethodTitle, kMethodRows, kMethodStyles, LeaveFlashUtility);
}

}  // namespace update

EFI_STATUS frontend::RunFlashUtility() {
  const EFI_STATUS status = update::ClearUpdateRequest();  // First, since an automatic update does not come back.
  update::OpenFlashMainPage();
  if (CurrentBootMode() == BootMode::FlashUpdate) update::RunCapsuleUpdate();
  if (update::OffersInternetUpdate() && !update::IsUpdateBootMode()) update::ShowUpdateMethodDialog();
  return status;
}
