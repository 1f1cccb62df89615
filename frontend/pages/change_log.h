// The list of what the user has changed: shown before "Save & reset", and kept for "Last Modified".
#pragma once

#include "frontend/features.h"
#include "platform/variable.h"

namespace frontend {

inline constexpr EFI_GUID kFrontEndVariableGuid = "4034591C-48EA-4CDC-864F-E7CB61CFD0F2"_guid;
/// Terminated UTF-16 texts: a time stamp, then a line for each change.
inline constexpr Variable kBiosEventLog{u"BiosEventLog", kFrontEndVariableGuid};

/// Takes the copy of the settings with which the changes are compared.
extern const Feature kChangeLog;

void ShowSaveResetPage();
/// Whether a save would store a change: one that "Save & reset" would list, or one that it would tell of besides.
bool HoldsUnsavedChanges();
void ShowLastModifiedPage();
/// The lines of the stored log, as "Last Modified" lists them before it translates them.
std::vector<std::u16string> ReadChangeLog();

}  // namespace frontend
