#include "frontend/board_settings.h"

#include "engine/core/var_cache.h"
#include "frontend/session.h"
#include "platform/contracts/board_variables.h"

namespace frontend {
namespace {

bool IsSet(size_t setupByte) { return ReadAt<uint8_t>(engine::CachedVariable(Var::Setup), setupByte).value_or(0) != 0; }

}  // namespace

bool StartsInDashboard() { return IsSet(SetupByte::StartInDashboard); }
bool IsTabTransitionEnabled() { return !IsSet(SetupByte::NoTabTransition); }
bool ShowsBrandLogo() { return !HasBoardItem(BoardItem::HideBrandLogo); }

}  // namespace frontend
