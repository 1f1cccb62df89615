// A second engine, which runs the text-mode application over the board's forms and saves on F10.
#include "engine/core/maker/handlers.h"
#include "engine/core/screen/layout.h"
#include "engine/core/settings/defaults.h"
#include "engine/core/settings/save.h"
#include "engine/core/setup_data.h"
#include "engine/forms/parser.h"
#include "engine/forms/publishers.h"
#include "engine/forms/textui/setup_app.h"
#include "platform/debug.h"
#include "platform/entry.h"
#include "platform/firmware_file.h"

namespace engine {
namespace {

constexpr EFI_GUID kSetupFile = "B16D04E9-8F27-4C53-A1BE-57E2C9D3F408"_guid;

EFI_STATUS BorrowTheDriversData() {
  for (EFI_HII_HANDLE strings : ListPackageListHandles()) {
    if (GetHiiString(strings, HiiId(Str::EnterMasterPassword)) == u"Enter Master password:") gEngineStrings = strings;
  }
  const Buffer section = FindFirmwareSection(kSetupFile, EFI_SECTION_FREEFORM_SUBTYPE_GUID);
  if (!gEngineStrings || section.size() < sizeof(EFI_GUID)) return EFI_NOT_FOUND;
  return ResolveSetupDataTables(Bytes(section).subspan(sizeof(EFI_GUID)));
}

EFI_STATUS RunTextSetup() {
  RETURN_IF_ERROR(BorrowTheDriversData());
  RETURN_IF_ERROR(AllocateTextScreens());
  BuildLanguageList();
  RETURN_IF_ERROR(ParseHiiFormSets());
  RETURN_IF_ERROR(LoadDefaults());
  RETURN_IF_ERROR(BuildVarCache(&Caches().standardDefaults));
  AdjustMakerPages();
  ApplyScreenLayout();

  SetupApp app(FindPageByFormSetAndFormId(kMainFormSetGuid, HiiId(kMainTabForms[1]))->index);
  for (Action action;;) {
    // A screen that cannot be drawn still takes keys.
    (void)app.Draw();
    FlushScreen();
    const Input input = Input::Next(action);
    if (input.Key() && input.Key()->Key.ScanCode == SCAN_F10)
      return SaveChangesNoPrompt() == SaveResult::Saved ? EFI_SUCCESS : EFI_ABORTED;
    // An input that the page refuses changes nothing.
    (void)app.HandleAction(input);
  }
}

}  // namespace
}  // namespace engine

EFI_STATUS ImageMain() {
  DebugPrint("text setup: ended - %r\n", engine::RunTextSetup());
  // The HII database holds notify functions of this image.
  for (;;) gBS->Stall(1'000'000);
}
