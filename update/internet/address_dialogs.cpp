#include "update/internet/address_dialogs.h"

#include "engine/core/strings.h"
#include "frontend/dialogs/dialog.h"

namespace update {
namespace {

using namespace frontend;

enum class Key { AccountCaption, Account, PasswordCaption, Password, Caption, Number, Dot };

constexpr int kFieldLeft = kDialogLeft + 232, kFieldsTop = 328, kRowPitch = 44, kCaptionDrop = 8;

constexpr auto CaptionStyle(int row) {
  return Join(At(kDialogLeft, kFieldsTop + row * kRowPitch + kCaptionDrop), Width(kFieldLeft - kDialogLeft),
              style::kBodyText);
}

constexpr auto FieldStyle(int row, int left, int width) {
  return Join(At(left, kFieldsTop + row * kRowPitch), Width(width), style::kEditBox);
}

/// Has every box hand over what was typed into it.
void OnAddressOk(ITEM_NODE& button) {
  for (const ItemRef& item : button.Root().children) {
    if (item->record.type == WidgetType::EditBox) item->Widget()->HandleAction(ui::Action::Activate);
  }
  AnswerPopup(true);
}

constexpr PAGE_WIDGET_RECORD kButtons[] = {
    Button(DialogKey::Ok, Str::Back).OnActivate(ReturnToPreviousPage),
    Button(DialogKey::Cancel, Str::Ok).OnActivate(OnAddressOk),
};

/// Where the password goes while its dialog is open; an item would keep a copy.
SecretText* gPassword = nullptr;

void TakePassword(ITEM_NODE&, ui::ControlEvent& event) { gPassword->Assign(ui::TextOf(event.value)); }

constexpr PAGE_WIDGET_RECORD kPppoeRows[] = {
    Label(DialogKey::Text, Str::EnterPppoeAccount),
    Label(Key::AccountCaption, Str::PppoeAccount),
    EditBox(Key::Account),
    Label(Key::PasswordCaption, Str::PppoePassword),
    EditBox(Key::Password, ValueKind::MaskedText).OnActivate(TakePassword),
    kButtons[0],
    kButtons[1],
};

constexpr int kLoginWidth = kDialogLeft + kDialogWidth - kFieldLeft;
constexpr auto kPppoeStyles =
    Styles(Style(Key::AccountCaption, CaptionStyle(1)), Style(Key::Account, FieldStyle(1, kFieldLeft, kLoginWidth)),
           Style(Key::PasswordCaption, CaptionStyle(2)),
           Style(Key::Password, FieldStyle(2, kFieldLeft, kLoginWidth), Set(Prop::ReportMaskedText)));

constexpr PAGE_WIDGET_RECORD kFixedIpRows[] = {Label(DialogKey::Text, Str::EnterAddresses)};

constexpr struct {
  SetupString caption;
  EFI_IPv4_ADDRESS FixedAddresses::*address;
} kAddressLines[] = {
    {Str::IpAddress, &FixedAddresses::address},
    {Str::SubnetMask, &FixedAddresses::mask},
    {Str::DefaultGateway, &FixedAddresses::gateway},
    {Str::PrimaryDnsServer, &FixedAddresses::dnsServer},
};

/// Four boxes with dots between them.
void AppendAddressLine(ITEM_NODE& dialog, int row, SetupString caption, const EFI_IPv4_ADDRESS& address) {
  constexpr int kNumberWidth = 74, kDotWidth = 24;
  AppendChildItem(dialog, Label(Key::Caption, caption), Style(Key::Caption, CaptionStyle(row)));
  int left = kFieldLeft;
  for (const uint8_t byte : address) {
    if (left != kFieldLeft) {
      AppendChildItem(
          dialog, Label(Key::Dot, Str::AddressDot),
          Style(Key::Dot, CaptionStyle(row), Set(Prop::X, left - kDotWidth), Width(kDotWidth), style::kCentered));
    }
    ITEM_NODE& box = AppendChildItem(dialog, EditBox(Key::Number, ValueKind::Int16),
                                     Style(Key::Number, FieldStyle(row, left, kNumberWidth), Set(Prop::Overwrite)));
    SetItemData(box, ui::NumericRange{.maximum = UINT8_MAX, .step = 1});
    SetItemValue(box, uint64_t{byte});
    left += kNumberWidth + kDotWidth;
  }
}

void ReadAddresses(const ITEM_NODE& dialog, FixedAddresses& fixed) {
  size_t position = 0;
  for (const ItemRef& item : dialog.children) {
    if (item->record.key != Key::Number) continue;
    const size_t line = position / sizeof(EFI_IPv4_ADDRESS), byte = position % sizeof(EFI_IPv4_ADDRESS);
    (fixed.*kAddressLines[line].address)[byte] = ui::NumberOf(item->descriptor.value);
    ++position;
  }
}

}  // namespace

bool AskPppoeAccount(std::u16string& account, SecretText& password) {
  const ScopedValue destination(gPassword, &password);
  const ItemRef dialog = BuildDialog(DialogSize::Standard, engine::Text(Str::PppoeTitle), kPppoeRows, kPppoeStyles);
  for (const Key key : {Key::Account, Key::Password}) {
    SetItemData(ItemAt(*dialog, key), ui::LengthRange{0, kLongestPppoeLogin});
    SetItemValue(ItemAt(*dialog, key), key == Key::Account ? account : u"");
  }
  const bool confirmed = RunPopup(*dialog).has_value();
  account = ui::TextOf(ItemAt(*dialog, Key::Account).descriptor.value);
  return confirmed;
}

bool AskFixedAddresses(FixedAddresses& fixed) {
  const ItemRef dialog = BuildDialog(DialogSize::Standard, engine::Text(Str::FixedIpTitle), kFixedIpRows);
  int row = 0;
  for (const auto& line : kAddressLines) AppendAddressLine(*dialog, row++, line.caption, fixed.*line.address);
  AppendItems(*dialog, kButtons, DialogStyles(DialogSize::Standard));
  const bool confirmed = RunPopup(*dialog).has_value();
  ReadAddresses(*dialog, fixed);
  return confirmed;
}

}  // namespace update
