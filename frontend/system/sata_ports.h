#pragma once

#include <string>
#include <vector>

namespace frontend {

/// A line for each of the board's SATA connectors, with the model and size of its drive; none without them.
std::vector<std::u16string> BuildSataPortTexts();

}  // namespace frontend
