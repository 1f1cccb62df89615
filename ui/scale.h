// Screens are designed for 1024 x 768 and scaled to the mode in use.
#pragma once

namespace ui {

inline constexpr int kDesignWidth = 1024, kDesignHeight = 768;

/// Set when the root element is opened.
inline float UiScaleX = 1, UiScaleY = 1;

inline int ScaleX(int length) { return static_cast<int>(static_cast<float>(length) * UiScaleX); }
inline int ScaleY(int length) { return static_cast<int>(static_cast<float>(length) * UiScaleY); }

}  // namespace ui
