#pragma once

namespace frontend {

/// Copies the screen, asks for a USB drive and saves the picture there as a BMP file.
void TakeScreenshot();

}  // namespace frontend
