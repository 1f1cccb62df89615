#pragma once

namespace update {

/// True when the platform's network is running. Otherwise it offers to switch it on and to restart into the flash
/// utility, and returns only when that does not happen.
bool EnableNetworkStack();

}  // namespace update
