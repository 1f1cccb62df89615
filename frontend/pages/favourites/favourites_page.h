#pragma once

namespace frontend {

/// Opens the page on which favourites are picked from the tree map, removed, or jumped to.
void ShowFavouritesPage();

}  // namespace frontend
