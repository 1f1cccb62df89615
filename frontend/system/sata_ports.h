#pragma once

#include <string>
#include <vector>

namespace frontend {

/// A line for each of the board's SATA ports, with the model and size of its drive.
std::vector<std::u16string> BuildSataPortTexts();

}  // namespace frontend
