// Calls each of the POST manager's boxes from a notify function, and logs what it got.
#include "engine/core/strings.h"
#include "platform/contracts/milestones.h"
#include "platform/contracts/post_boxes.h"
#include "platform/debug.h"
#include "platform/entry.h"
#include "platform/event.h"
#include "platform/protocol.h"

namespace {

void ShowBoxes() {
  const auto& post = *Locate<POST_MANAGER_PROTOCOL>();
  POST_MENU_ITEM days[] = {
      {.Text = HiiId(Str::Monday)},
      {.Text = HiiId(Str::Tuesday), .Kind = MenuItemKind::Disabled},
      {},
      {.Text = HiiId(Str::Sunday)},
  };
  uint16_t day = 0;
  post.ShowPostPopupMenu(nullptr, HiiId(Str::SelectBootDevice), HiiId(Str::BootMenuHelp), days, std::size(days), &day);
  DebugPrint("boxes: picked %d\n", day);

  post.SwitchToPostScreen();
  uint8_t answer = kNoAnswer;
  post.ShowPostMessageBox(u"Processor fan", u"The fan has stopped. Start all the same?", MessageBoxType::YesNo,
                          &answer);
  DebugPrint("boxes: answer %d\n", answer);

  char16_t digits[9] = u"";
  TEXT_BOX_ITEM field{HiiId(Str::Hdd), 8, TextInputKind::Digits, false, digits};
  const EFI_STATUS typed = post.ShowPostTextBox(engine::kOwnStrings, HiiId(Str::Warning), &field, 1, nullptr);
  DebugPrint("boxes: typed \"%s\" - %r\n", digits, typed);

  void* box = nullptr;
  post.ShowPostProgressBox(ProgressCommand::Open, u"Memory test", u"Testing the second module.", u"ESC to skip", 0,
                           &box, nullptr);
  for (POST_HOT_KEY key{}; key.ScanCode != SCAN_ESC;)
    post.ShowPostProgressBox(ProgressCommand::Update, nullptr, nullptr, nullptr, 50, &box, &key);
  post.ShowPostProgressBox(ProgressCommand::Close, nullptr, nullptr, nullptr, 0, &box, nullptr);
  DebugPrint("boxes: skipped\n");
}

}  // namespace

EFI_STATUS ImageMain() {
  static const Event beforeWait = Event::OnProtocol(milestone::kBeforeKeyWait, ShowBoxes);
  return EFI_SUCCESS;
}
