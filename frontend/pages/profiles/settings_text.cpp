#include "frontend/pages/profiles/settings_text.h"

#include "frontend/pages/setting_texts.h"
#include "generated/board_ids.h"
#include "platform/algorithm.h"
#include "platform/print.h"

namespace frontend {
namespace {

/// Beside those that the list of changes leaves out.
constexpr BoardFormId kUnlistedForms[] = {BoardForm::HealthDrivers, BoardForm::HealthControllers,
                                          PlatformForm::NotInSettingsFile};

bool IsListed(const engine::PAGE_RECORD& page) {
  return IsSettingsPage(page) && !page.flags.dynamic && engine::FormSetOf(page).guid == kMainFormSetGuid &&
         !Contains(kUnlistedForms, BoardFormId{page.formId});
}

}  // namespace

std::u16string BuildSettingsText() {
  std::u16string lines;
  for (const engine::PAGE_RECORD& page : engine::Model().pages) {
    if (!IsListed(page)) continue;
    for (const engine::CONTROL_RECORD* control : page.controls) {
      if (IsListedSetting(*control))
        lines += Format(u"%s [%s]\r\n", SettingName(*control), SettingText(*control, engine::Caches().current));
    }
  }
  return lines.empty() ? lines : u"\uFEFF" + TimeStampText() + u"\r\n" + lines;
}

}  // namespace frontend
