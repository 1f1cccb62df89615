#include "frontend/system/board_fans.h"

#include <span>

#include "engine/core/strings.h"
#include "engine/forms/model.h"
#include "platform/algorithm.h"
#include "platform/contracts/fan_variables.h"
#include "platform/contracts/setup_variables.h"
#include "platform/protocol.h"

namespace frontend {
namespace {

std::span<const BOARD_FAN> BoardFans() {
  const auto* board = Locate<BOARD_FANS_PROTOCOL>();
  return board && board->Fans ? std::span(board->Fans, board->Count) : std::span<const BOARD_FAN>();
}

}  // namespace

std::vector<BOARD_FAN> ShownFans() {
  std::vector<BOARD_FAN> shown;
  for (const BOARD_FAN& fan : BoardFans()) {
    if (fan.Shown) shown.push_back(fan);
  }
  return shown;
}

bool IsControlled(const BOARD_FAN& fan) {
  const std::span<const BOARD_FAN> fans = BoardFans();
  const BOARD_FAN* first = FindBy(fans, &BOARD_FAN::Channel, fan.Channel);
  return Contains(kFanChannels, fan.Channel) && first && *first == fan;
}

std::vector<BOARD_FAN> ControlledFans() {
  std::vector<BOARD_FAN> controlled;
  for (const BOARD_FAN& fan : BoardFans()) {
    if (Contains(kFanChannels, fan.Channel) && !FindBy(controlled, &BOARD_FAN::Channel, fan.Channel))
      controlled.push_back(fan);
  }
  return controlled;
}

std::u16string FanName(const BOARD_FAN& fan) {
  const engine::PAGE_RECORD* page = engine::FindPageByFormSetGuid(kMainFormSetGuid);
  return page && page->handle ? engine::Text(page->handle, fan.Name) : u"";
}

}  // namespace frontend
