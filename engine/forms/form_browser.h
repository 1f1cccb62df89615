// The engine as the platform's forms browser.
#pragma once

#include "engine/forms/model.h"

namespace engine {

/// The instance that the module entry installs.
EFI_FORM_BROWSER2_PROTOCOL& FormBrowser();

/// Removes a browser that another driver installed earlier.
void UninstallOldFormBrowser();

struct FormRequest {
  std::vector<EFI_HII_HANDLE> handles;
  std::optional<EFI_GUID> formSet;
};

/// What a running `SendForm` asked for; null otherwise.
const FormRequest* CurrentFormRequest();

}  // namespace engine
