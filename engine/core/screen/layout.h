// The measures that the text-mode frames and controls share.
#pragma once

#include "engine/core/screen/text_screen.h"

namespace engine {

struct ScreenLayout {
  size_t indent = 2;
  size_t promptWidth = 24;
  size_t valueGap = 2;
  bool wideFrames = false;
};

inline ScreenLayout gLayout;

/// Puts the console back into the grid's mode and fits the layout to it.
inline void ApplyScreenLayout() {
  // The layout follows whatever mode the console keeps.
  (void)RestoreTextMode();
  gLayout = gGrid.columns == kFullGrid.columns ? ScreenLayout{.promptWidth = 37, .wideFrames = true} : ScreenLayout{};
}

}  // namespace engine
