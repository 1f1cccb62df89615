// The settings that the user has collected from all over the board's forms.
#pragma once

#include "engine/forms/model.h"
#include "frontend/features.h"

namespace frontend {

/// Reads the list when setup starts, and stores it with the settings.
extern const Feature kFavourites;

/// In the order of the list. An entry that names no setting of this firmware is dropped as the list is read.
std::vector<engine::CONTROL_RECORD*> FavouriteControls();

/// False when it is one already.
bool AddFavourite(const engine::CONTROL_RECORD& control);
void RemoveFavourite(const engine::CONTROL_RECORD& control);
/// The defaults then stay away until they are asked for.
void DeleteAllFavourites();
void RecoverDefaultFavourites();

}  // namespace frontend
