// What the function keys do. Most of them work only on certain pages.
#pragma once

#include "engine/core/front_end.h"

namespace frontend {

void OnHotKey(engine::SetupHotKey key);

}  // namespace frontend
