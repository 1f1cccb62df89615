// The services of the POST-manager protocol.
#pragma once

#include <string>

#include "engine/core/strings.h"
#include "platform/contracts/post_manager.h"

namespace engine {

/// The installed table. The engine's own boxes go through it too, so they follow whoever has replaced a service.
extern POST_MANAGER_PROTOCOL gPostManager;

/// Shows a box with one button.
void Inform(const std::u16string& title, const std::u16string& text);

/// Asks a Yes/No question. A box that cannot be shown is a No; no question at all is a Yes.
bool Confirm(const GUI_MSGBOX_REQUEST* question);

}  // namespace engine
