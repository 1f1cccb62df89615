// The forms grey their settings for a visitor who gave the user password. The keys and pages that reach the same
// settings without a form ask here.
#pragma once

#include "engine/core/passwords.h"
#include "frontend/items/item.h"

namespace frontend {

inline bool MayChangeSettings() { return engine::GetAccessLevel() != engine::AccessLevel::User; }

/// The state of a widget that changes settings.
inline ItemState GreyedForUser(ITEM_NODE&) { return MayChangeSettings() ? ItemState::Normal : ItemState::Disabled; }

}  // namespace frontend
