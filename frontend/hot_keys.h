// What the function keys do. Most of them work only on certain pages.
#pragma once

#include "engine/core/front_end.h"

namespace frontend {

void OnHotKey(engine::SetupHotKey key);

/// For a button that stands for a key.
template <engine::SetupHotKey kKey>
void Press() {
  OnHotKey(kKey);
}

}  // namespace frontend
