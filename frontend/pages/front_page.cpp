#include "frontend/pages/front_page.h"

#include "engine/core/boot/launch.h"
#include "frontend/dialogs/message_box.h"
#include "frontend/exit_actions.h"
#include "frontend/items/page_stack.h"
#include "frontend/items/shared_styles.h"
#include "frontend/pages/boot/boot_pages.h"
#include "frontend/session.h"
#include "generated/setup_strings.h"
#include "platform/algorithm.h"
#include "platform/contracts/post_services.h"
#include "platform/variable.h"

namespace frontend {
namespace {

constexpr Variable kLayoutOrder{u"FPLayoutOrder", "4DB88A62-6721-47A0-9082-280B00323594"_guid};

enum class Key { Root, Ground, Tiles, Vendor, Title, Tile, TileTitle };
/// The numbers are those that are stored.
enum class Tile : uint16_t { EnterSetup = 5, LeaveSetup, Shell, BootOrder, BbsMenu };

/// Empty until the page is first shown.
ui::ItemOrder gOrder;

void OnEnterSetupTile() { RunSetupFrontEnd(); }
void OnLeaveSetupTile() { QuitSetup(); }

void OnShellTile() {
  EFI_STATUS status = EFI_SUCCESS;
  const bool tried = LaunchFromSetup([&status] {
    status = engine::LaunchFvApplication(kShellFile);
    if (EFI_ERROR(status)) status = engine::LaunchApplicationByPath(u"shell.efi");
  });
  if (tried && EFI_ERROR(status)) ShowConfirmationBox(Str::Warning, Str::ShellRefused);
}

void OnBootOrderTile() { ShowBootOrderPage(); }
void OnBbsMenuTile() { ShowBbsMenuPage(); }

struct TileRow {
  Tile tile;
  SetupString title;
  void (*activate)();
};

constexpr TileRow kTiles[] = {
    {Tile::EnterSetup, Str::EnterSetup, OnEnterSetupTile},
    {Tile::LeaveSetup, Str::LeaveSetupTile, OnLeaveSetupTile},
    {Tile::Shell, Str::ShellTile, OnShellTile},
    {Tile::BootOrder, Str::BootOrderHeading, OnBootOrderTile},
    {Tile::BbsMenu, Str::BbsMenuTitle, OnBbsMenuTile},
};

constexpr PAGE_WIDGET_RECORD kPage[] = {
    Page(Key::Root),
    Image(Key::Ground),
    Widget(WidgetType::DragList, Key::Tiles).OnActivate([](ITEM_NODE&, ui::ControlEvent& event) {
      gOrder = std::get<ui::ItemOrder>(event.value);
    }),
    Label(Key::Vendor, Str::VendorLine),
    Label(Key::Title, Str::FrontPageTitle),
};

constexpr auto TileIcon(Tile tile, uint16_t icon) {
  return Style(tile, Box(50, 30, 56, 56), Picture(icon), style::kKeepShape);
}

constexpr auto kStyles =
    Styles(Style(Key::Root, style::kFullScreen), Style(Key::Ground, style::kGround),
           Style(Key::Tiles, Box(90, 105, 844, 508), Set(Prop::Orientation, 1), Set(Prop::ItemSpacing, 16)),
           Style(Key::Vendor, At(90, 705), Width(600), style::kBodyText, Set(Prop::TextColor, theme::kCaption)),
           Style(Key::Title, At(90, 50), Width(600), style::kTitle, Set(Prop::FontSize, 50)),
           Style(Key::Tile, Box(0, 170, 156, 156), Pictures(Img::Tile, Img::TileHover, Img::TileFocused)),
           Style(Key::TileTitle, At(theme::kGrid, 102), Width(140), style::kBodyText, style::kCentered),
           TileIcon(Tile::EnterSetup, Img::SetupTile), TileIcon(Tile::LeaveSetup, Img::LeaveTile),
           TileIcon(Tile::Shell, Img::ShellTile), TileIcon(Tile::BootOrder, Img::OrderTile),
           TileIcon(Tile::BbsMenu, Img::MenuTile));

void AppendTile(ITEM_NODE& list, const TileRow& row) {
  const PAGE_WIDGET_RECORD tile[] = {
      Button(Key::Tile).For(row.tile).OnActivate(row.activate),
      Image(row.tile).In(Key::Tile),
      Label(Key::TileTitle, row.title).In(Key::Tile),
  };
  AppendItems(list, tile, kStyles);
}

/// The table's order, unless the stored one names each tile once.
ui::ItemOrder ReadTileOrder() {
  ui::ItemOrder standard;
  for (const TileRow& row : kTiles) standard.push_back(static_cast<uint16_t>(row.tile));
  const Buffer value = kLayoutOrder.Read();
  const auto stored = ElementsIn<uint16_t>(value);
  const bool sound = value.size() == standard.size() * sizeof(uint16_t) &&
                     std::is_permutation(standard.begin(), standard.end(), stored.begin());
  return sound ? stored : standard;
}

/// Nothing until the page has been shown.
[[nodiscard]] EFI_STATUS StoreFrontPageOrder() {
  if (gOrder.empty()) return EFI_SUCCESS;
  RETURN_IF_ERROR(kLayoutOrder.Update(BytesIn(gOrder)));
  gOrder = {};
  return EFI_SUCCESS;
}

ItemRef BuildFrontPage() {
  if (gOrder.empty()) gOrder = ReadTileOrder();
  const ItemRef page = BuildItemTree(kPage, kStyles);
  for (const uint16_t tile : gOrder) {
    AppendTile(ItemAt(*page, Key::Tiles), *FindBy(kTiles, &TileRow::tile, static_cast<Tile>(tile)));
  }
  return page;
}

}  // namespace

const Feature kFrontPage{.stop = [] { gOrder = {}; },
                         .afterSave = StoreFrontPageOrder,
                         .holdsUnsavedChange = [] { return !gOrder.empty() && gOrder != ReadTileOrder(); }};

void ShowFrontPage() { SetCurrentPage(*BuildFrontPage()); }

}  // namespace frontend
