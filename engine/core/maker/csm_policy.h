// Whether the next boot offers legacy (CSM) support, as the settings and secure boot allow.
#pragma once

namespace engine {

/// Arranges for the first save from now on to settle the CSM bytes of "Setup".
void PrepareCsmPolicy();
/// Whether the stored settings have legacy support on.
bool IsCsmEnabled();

}  // namespace engine
