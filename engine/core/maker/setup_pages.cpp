#include "engine/core/maker/handlers.h"
#include "engine/core/settings/defaults.h"

namespace engine {
namespace {

using FormName = std::pair<EFI_GUID, EFI_FORM_ID>;

/// The root page, whose formset and form are all zero, counts as a top page and as no tab.
constexpr FormName kRootForm{};
constexpr FormName kNoTabForms[] = {{kMainFormSetGuid, HiiId(BoardForm::TabGroup)},
                                    {kMainFormSetGuid, HiiId(BoardForm::Hidden)},
                                    {"941BC855-BF7E-4FCB-882F-7AEAD15C9D47"_guid, 0},
                                    kRootForm};

}  // namespace

void AdjustMakerPages() {
  for (PAGE_RECORD& page : Model().pages) {
    const FormName form{FormSetOf(page).guid, page.formId};
    if (form == kRootForm || (form.first == kMainFormSetGuid && Contains(kMainTabForms, BoardFormId{page.formId})))
      page.parent = kRootPage;
    if (Contains(kNoTabForms, form)) {
      page.flags.noTab = true;
      page.flags.dynamic = false;
    }
  }
}

void ApplyDefaultsHook(const VarCache& defaults, const GUI_MSGBOX_REQUEST* confirmation) {
  ApplyDefaultsToCache(defaults, confirmation);
}

}  // namespace engine
