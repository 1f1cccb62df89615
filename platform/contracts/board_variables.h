// The board's variables that the setup driver reads by position.
#pragma once

#include "platform/contracts/setup_layout.h"
#include "platform/variable.h"

/// Its first byte switches the network on.
inline constexpr Variable kNetworkStackVar{u"NetworkStackVar", "D1405D16-7AFC-4695-BB12-41459D3695A2"_guid};
inline constexpr size_t kNetworkStackVarSize = 8;

inline constexpr Variable kBoardItemControl{u"SIBoardItemControl", "0024FD50-3BC1-436C-BDDD-2C92515C1285"_guid};
inline constexpr size_t kBoardItemControlSize = 29;

/// What a board's integrator has switched on, by position in "SIBoardItemControl".
enum class BoardItem : size_t { BootMenuKey = 1, PostPrompt = 7, HideBrandLogo = 9, InternetUpdate = 24 };

/// False when the variable cannot be read.
inline bool HasBoardItem(BoardItem item) {
  return ReadAt<uint8_t>(kBoardItemControl.Read(), static_cast<size_t>(item)).value_or(0) != 0;
}
