#include "frontend/board_settings.h"

#include "engine/core/var_cache.h"
#include "frontend/session.h"

namespace frontend {
namespace {

// Bytes of "Setup".
constexpr size_t kStartInDashboard = 447;
constexpr size_t kNoTabTransition = 449;

constexpr Variable kBoardItemControl{u"SIBoardItemControl", "0024FD50-3BC1-436C-BDDD-2C92515C1285"_guid};
constexpr size_t kUnbranded = 9;

bool IsSet(Bytes variable, size_t offset) { return ReadAt<uint8_t>(variable, offset).value_or(0) != 0; }

}  // namespace

bool StartsInDashboard() { return IsSet(engine::CachedVariable(Var::Setup), kStartInDashboard); }
bool IsTabTransitionEnabled() { return !IsSet(engine::CachedVariable(Var::Setup), kNoTabTransition); }
bool ShowsBrandLogo() { return !IsSet(kBoardItemControl.Read(), kUnbranded); }

}  // namespace frontend
