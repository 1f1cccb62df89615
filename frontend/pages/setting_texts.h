// The settings in words, for the list of changes and for a list of them all.
#pragma once

#include "engine/core/var_cache.h"

namespace frontend {

/// Whether a page holds settings, as opposed to readings, passwords and the work of other drivers.
bool IsSettingsPage(const engine::PAGE_RECORD& page);
/// Whether a control is a setting that the user can see: a string, a one-of, a checkbox or a number.
bool IsListedSetting(const engine::CONTROL_RECORD& control);

/// Without blanks at its ends, in `language` or in the current one.
std::u16string SettingName(const engine::CONTROL_RECORD& control, std::string_view language = {});
/// The value that `cache` holds for the setting, as its row would show it.
std::u16string SettingText(const engine::CONTROL_RECORD& control, engine::VarCache& cache);
/// A text that `SettingText` gave in `language`, in the current one. Nothing when it is none of the options.
std::optional<std::u16string> TranslatedSettingText(const engine::CONTROL_RECORD& control, std::u16string_view text,
                                                    std::string_view language);

/// "[2024/02/29 23:59:55]"
std::u16string TimeStampText();

}  // namespace frontend
