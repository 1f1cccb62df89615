// Reading a file by name, whether it comes with the program or lies on a volume.
#pragma once

#include "ui/files/device_file.h"

namespace ui {

/// "file://" and a path, which is looked for on the volume that the program came from, on the one that it names
/// itself ("fs1:\...") and then on all others; or the name of a built-in file. Null when there is no such file.
std::unique_ptr<UI_FILE> UiFileOpen(std::string_view name);

/// The whole file; empty when it cannot be read.
Buffer ReadUiFile(std::string_view name);

}  // namespace ui
