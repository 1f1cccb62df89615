#pragma once

#include <string>
#include <vector>

namespace host {

/// Every string of every package list, in every language.
std::vector<std::u16string> AllHiiStrings();

}  // namespace host
