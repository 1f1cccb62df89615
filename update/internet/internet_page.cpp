#include "update/internet/internet_page.h"

#include "engine/core/strings.h"
#include "frontend/dialogs/progress_popup.h"
#include "frontend/paint_now.h"
#include "platform/print.h"
#include "update/flash/flash_page.h"
#include "update/flash/install_image.h"
#include "update/internet/address_dialogs.h"
#include "update/internet/network_switch.h"
#include "update/two_step_choice.h"

namespace update {
namespace {

using namespace frontend;

enum class Key { Dhcp, Pppoe, FixedIp, Icon, FileName, Question, Downloading, DhcpIcon, PppoeIcon, FixedIpIcon };

/// What was entered is offered again for the next try, but for the password.
struct {
  std::optional<UpdateServer> server;
  UPDATE_INDEX_ENTRY release;
  std::u16string account;
  FixedAddresses fixed{};
  /// The popup that tells what the connection waits for is open.
  bool waiting = false;
} gInternet;

void ShowWaiting(Waiting what, size_t percent) {
  static constexpr SetupString kTexts[] = {Str::WaitingForAddress, Str::WaitingForConcentrator, Str::WaitingForLogin,
                                           Str::WaitingForName,    Str::WaitingForServer,       Str::WaitingForIndex};
  gInternet.waiting = true;
  OpenProgressPopup(engine::Text(Str::DownloadTitle), engine::Text(kTexts[static_cast<size_t>(what)]), percent);
}

/// Runs one step of the server, and takes down the popup of its waits before anything else is shown.
template <typename Step>
[[nodiscard]] EFI_STATUS Waited(Step step) {
  const EFI_STATUS status = step();
  if (std::exchange(gInternet.waiting, false)) CloseProgressPopup();
  return status;
}

/// Each panel takes the place of the one before it, over the flash utility's page.
void ShowUpdatePanel(SetupString title, PageTable rows, StyleTable styles = {}) {
  ShowFlashMainPage();
  ShowItemPage(*BuildDialog(DialogSize::Standard, engine::Text(title), rows, styles));
}

constexpr PAGE_WIDGET_RECORD kMessageRows[] = {
    Label(DialogKey::Text),
    Button(DialogKey::Ok, Str::Ok).OnActivate(ShowFlashMainPage),
};

void ShowMessagePanel(SetupString headline, SetupString text) {
  ShowInternetState(gInternet.server->Connected());
  ShowUpdatePanel(headline, kMessageRows, kLoneButtonStyle);
  SetDialogText(*ShownPage(), engine::Text(text));
}

void ShowConnectionError(SetupString headline, SetupString advice) {
  gInternet.server->Disconnect();
  ShowMessagePanel(headline, advice);
}

constexpr PAGE_WIDGET_RECORD kCalledOffRows[] = {
    Label(DialogKey::Text),
    Button(DialogKey::Ok, Str::Ok).OnActivate(ShowUpdateMethodDialog),
};

/// The answer was cut off, so the connection goes too; the user is back where the update began.
void ShowCalledOff() {
  gInternet.server->Disconnect();
  ShowInternetState(false);
  ShowUpdatePanel(Str::NoteTitle, kCalledOffRows, kLoneButtonStyle);
  ShownPage()->record.dismiss = ShowUpdateMethodDialog;
  SetDialogText(*ShownPage(), engine::Text(Str::DownloadCalledOff));
}

/// `calledOff` tells whether the user pressed Escape or clicked Cancel meanwhile.
[[nodiscard]] EFI_STATUS DownloadWithProgress(Bytes& image, bool& calledOff) {
  const std::u16string message =
      Format(u"%s\n\n%s", engine::Text(Str::DownloadingFile), engine::Text(Str::EscapeCancelsDownload));
  OpenProgressPopup(engine::Text(Str::DownloadTitle), message, 0, ProgressCancel::ByButtonToo);
  const OnExit close(CloseProgressPopup);
  // Each turn of the box reads the keys and the pointer, so it is shown again whether or not the share has grown. An
  // update without texts leaves them as they are, and paints only what has changed.
  const auto goOn = [&](size_t percent) {
    const auto pressed = UpdateProgressPopup(std::nullopt, std::nullopt, percent);
    calledOff = pressed && pressed->Key.ScanCode == SCAN_ESC;
    return !calledOff;
  };
  return gInternet.server->Download(gInternet.release, goOn, image);
}

void ShowDownloadError(EFI_STATUS status) {
  switch (status) {
    case EFI_CRC_ERROR:
    case EFI_UNSUPPORTED:
    case EFI_BAD_BUFFER_SIZE: return ShowConnectionError(Str::NoteTitle, Str::UnpackFailed);
    case EFI_TIMEOUT: return ShowConnectionError(Str::NoteTitle, Str::DownloadTooSlow);
    case EFI_ABORTED: return ShowConnectionError(Str::ConnectionFailed, Str::CheckNetwork);
    default: return ShowConnectionError(Str::FileNotFound, Str::ServerFailed);
  }
}

void DownloadAndFlash(ITEM_NODE& button) {
  SetItemState(ItemAt(button.Root(), Key::Downloading), ItemState::Normal);
  PaintNow();
  Bytes image;
  bool calledOff = false;
  const EFI_STATUS status = DownloadWithProgress(image, calledOff);
  if (EFI_ERROR(status)) return calledOff ? ShowCalledOff() : ShowDownloadError(status);
  // The list shows what the sticks now hold, beside the image that is offered.
  RefreshFlashFileList();
  ShowFlashMainPage();
  OfferImage(image, engine::Text(status == EFI_WARN_WRITE_FAILURE ? Str::DownloadNotCopied : Str::DownloadDone));
}

ControlValue ReleaseName(ITEM_NODE&) { return gInternet.release.name; }

constexpr PAGE_WIDGET_RECORD kLatestRows[] = {
    Label(DialogKey::Text, Str::LatestBiosFile),
    Image(Key::Icon),
    Label(Key::FileName).Shows(ReleaseName),
    Label(Key::Question, Str::AskDownload),
    Label(Key::Downloading, Str::Downloading),
    Button(DialogKey::Ok, Str::Ok).OnActivate(DownloadAndFlash),
    kCancelButton,
};

constexpr int kFileIconSize = 40, kFileNameIndent = 56;
constexpr auto kLatestStyles =
    Styles(Style(Key::Icon, Box(kDialogLeft, 328, kFileIconSize, kFileIconSize), Picture(Img::DownloadIcon),
                 style::kKeepShape),
           Style(Key::FileName, At(kDialogLeft + kFileNameIndent, 336), Width(kDialogWidth - kFileNameIndent),
                 style::kHeading),
           Style(Key::Question, At(kDialogLeft, 400), Width(kDialogWidth), style::kBodyText),
           Style(Key::Downloading, At(kDialogLeft, 472), Width(kDialogWidth), style::kHelpText));

void FetchUpdateIndex() {
  std::optional<UPDATE_INDEX_ENTRY> newer;
  const EFI_STATUS status = Waited([&] { return gInternet.server->FetchUpdateIndex(newer); });
  if (status == kIndexUnreadable) return ShowConnectionError(Str::NoteTitle, Str::IndexUnreadable);
  if (EFI_ERROR(status)) return ShowConnectionError(Str::FileNotFound, Str::ServerFailed);
  if (!newer) return ShowMessagePanel(Str::Smile, Str::AlreadyUpToDate);

  gInternet.release = std::move(*newer);
  ShowInternetState(true);
  ShowUpdatePanel(Str::NoteTitle, kLatestRows, kLatestStyles);
  SetItemState(ItemAt(*ShownPage(), Key::Downloading), ItemState::Hidden);
}

void AfterConnecting(EFI_STATUS status) {
  EFI_ERROR(status) ? ShowConnectionError(Str::ConnectionFailed, Str::CheckNetwork) : FetchUpdateIndex();
}

void ShowConnectionTypes();

/// The server of a new connection, which is chosen anew.
UpdateServer& NewServer() {
  PaintNow();
  UpdateServer& server = gInternet.server.emplace();
  server.onWait = ShowWaiting;
  return server;
}

void OnDhcpButton() {
  AfterConnecting(Waited([] { return NewServer().ConnectByDhcp(); }));
}

void OnPppoeButton() {
  ShowFlashMainPage();
  SecretText password(kLongestPppoeLogin);
  if (!AskPppoeAccount(gInternet.account, password)) return ShowConnectionTypes();
  AfterConnecting(Waited([&] { return NewServer().ConnectByPppoe(gInternet.account, password.View()); }));
}

void OnFixedIpButton() {
  ShowFlashMainPage();
  if (!AskFixedAddresses(gInternet.fixed)) return ShowConnectionTypes();
  AfterConnecting(Waited([] { return NewServer().ConnectByFixedIp(gInternet.fixed); }));
}

constexpr PAGE_WIDGET_RECORD kTypeRows[] = {
    Label(DialogKey::Text, Str::SelectConnectionType),
    Image(Key::DhcpIcon),
    Button(Key::Dhcp, Str::Dhcp).OnActivate(PressChoice<OnDhcpButton>),
    Image(Key::PppoeIcon),
    Button(Key::Pppoe, Str::PppoeTitle).OnActivate(PressChoice<OnPppoeButton>),
    Image(Key::FixedIpIcon),
    Button(Key::FixedIp, Str::FixedIpTitle).OnActivate(PressChoice<OnFixedIpButton>),
    kChoiceMark,
    kNextButton,
    kCancelButton,
};

constexpr auto kTypeStyles = Styles(ChoiceCard(Key::Dhcp, Key::DhcpIcon, Img::DhcpCard, 0, 3),
                                    ChoiceCard(Key::Pppoe, Key::PppoeIcon, Img::PppoeCard, 1, 3),
                                    ChoiceCard(Key::FixedIp, Key::FixedIpIcon, Img::FixedIpCard, 2, 3));

void ShowConnectionTypes() {
  ShowFlashMainPage();
  ShowChoiceDialog(Str::NetworkConnection, kTypeRows, kTypeStyles);
}

}  // namespace

void OpenInternetUpdatePage() {
  if (!EnableNetworkStack()) return;
  gInternet.server&& gInternet.server->Connected() ? FetchUpdateIndex() : ShowConnectionTypes();
}

}  // namespace update
