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

/// Forms that a driver sends from its callback while setup runs, as a file browser does. They show as pages below the
/// page from which the driver was called.
struct SentForm {
  FormRequest request;
  PageIndex caller;
};

/// Null while no driver's forms are being shown so.
inline const SentForm* gSentForm = nullptr;

}  // namespace engine
