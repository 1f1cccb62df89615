#include "engine/core/boot/boot_flow.h"
#include "engine/core/boot/boot_options.h"
#include "engine/core/maker/handlers.h"
#include "engine/core/screen/boot_graphics_table.h"
#include "engine/core/screen/graphics.h"
#include "engine/core/strings.h"
#include "platform/protocol.h"

namespace engine {
namespace {

/// The languages in the form that the override reads.
struct SharedLanguages {
  struct Entry {
    const char* code;
    const char16_t* wideCode;
    const char16_t* name;
    EFI_STRING_ID nameId;
  };

  void Update() {
    wideCodes.clear();
    entries.clear();
    wideCodes.reserve(LanguageList.size());
    for (const auto& [code, name, nameId] : LanguageList)
      entries.push_back({code.c_str(), wideCodes.emplace_back(code.begin(), code.end()).c_str(), name.c_str(), nameId});
    first = entries.data();
    count = entries.size();
  }

  std::vector<std::u16string> wideCodes;
  std::vector<Entry> entries;
  Entry* first = nullptr;
  size_t count = 0;
};

}  // namespace

POST_MANAGER_OVERRIDE_PROTOCOL* ConnectPostOverride() {
  using enum POST_MANAGER_OVERRIDE_PROTOCOL::Data;
  auto* maker = Locate<POST_MANAGER_OVERRIDE_PROTOCOL>();
  if (!maker) return nullptr;
  static SharedLanguages languages;
  languages.Update();
  maker->SetData(HiiHandle, true, &gEngineStrings, nullptr);
  maker->SetData(Languages, true, &languages.first, &languages.count);
  maker->SetData(GraphicsOutput, true, &gGraphics.output, nullptr);
  maker->SetData(BootFlowState, true, nullptr, &gBoot.state);
  maker->SetData(QuietBoot, true, nullptr, &gGraphics.quietBoot);
  maker->SetData(PostFlags, true, nullptr, &gGraphics.flags);
  maker->SetData(FreeBootOptionNumber, true, nullptr, &BootOptionList.freeNumber);
  maker->SetData(FreeDriverOptionNumber, true, nullptr, &DriverOptionList.freeNumber);
  maker->SetData(BootGraphicsTable, true, nullptr, &gBootGraphics.table);
  const EFI_STATUS status = maker->SetData(BootGraphicsTableKey, true, nullptr, &gBootGraphics.key);
  maker->InitializeOverride(gImageHandle, gST);
  return EFI_ERROR(status) ? nullptr : maker;
}

}  // namespace engine
