#pragma once

namespace update {

/// Starts the update over the Internet, after offering to switch the network on when it is off.
void OpenInternetUpdatePage();

}  // namespace update
