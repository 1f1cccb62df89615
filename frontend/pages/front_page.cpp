#include "frontend/pages/front_page.h"

#include "engine/core/boot/launch.h"
#include "frontend/exit_actions.h"
#include "frontend/items/page_stack.h"
#include "frontend/items/shared_styles.h"
#include "frontend/pages/boot/boot_pages.h"
#include "frontend/session.h"
#include "generated/setup_strings.h"
#include "platform/algorithm.h"
#include "platform/variable.h"
#include "platform/vendor/post_services.h"

namespace frontend {
namespace {

constexpr Variable kLayoutOrder{u"FPLayoutOrder", "4DB88A62-6721-47A0-9082-280B00323594"_guid};

enum class Key { Root, Ground, Tiles, Vendor, Title };
/// The numbers are those that are stored.
enum class Tile : uint16_t { EnterSetup = 5, LeaveSetup, Shell, BootOrder, BbsMenu };

/// Empty until the page is first shown.
ui::ItemOrder gOrder;

void OnShellTile() {
  LaunchFromSetup([] {
    if (EFI_ERROR(engine::LaunchFvApplication(kShellFile))) engine::LaunchApplicationByPath(u"shell.efi");
  });
}

constexpr auto TileButton(Tile tile, EFI_STRING_ID title, ItemHandler activate) {
  return Button(tile, title).For(tile).OnActivate(activate);
}

constexpr PAGE_WIDGET_RECORD kTiles[] = {
    TileButton(Tile::EnterSetup, Str::EnterSetup, [] { RunSetupFrontEnd(); }),
    TileButton(Tile::LeaveSetup, Str::LeaveSetupTile, QuitSetup),
    TileButton(Tile::Shell, Str::ShellTile, OnShellTile),
    TileButton(Tile::BootOrder, Str::BootOrderHeading, ShowBootOrderPage),
    TileButton(Tile::BbsMenu, Str::BbsMenuTitle, ShowBbsMenuPage),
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

constexpr auto TileStyle(Tile tile, uint16_t icon, uint16_t activeIcon) {
  return Style(tile, Box(0, 170, 156, 156), Margins(theme::kGrid, 28), style::kButtonFace,
               Pictures(Img::Tile, Img::TileHover, Img::TileFocused), Icon(icon, activeIcon, 56),
               Set(Prop::IconMode, ui::IconMode::Above), Set(Prop::WrapWidth, 156));
}

constexpr auto kStyles =
    Styles(Style(Key::Root, style::kFullScreen), Style(Key::Ground, style::kGround),
           Style(Key::Tiles, Box(90, 105, 844, 508), Set(Prop::Orientation, 1), Set(Prop::ItemSpacing, 16)),
           Style(Key::Vendor, At(90, 705), Width(600), style::kBodyText, Set(Prop::TextColor, theme::kCaption)),
           Style(Key::Title, At(90, 50), Width(600), style::kTitle, Set(Prop::FontSize, 50)),
           TileStyle(Tile::EnterSetup, Img::SetupTile, Img::SetupTileActive),
           TileStyle(Tile::LeaveSetup, Img::LeaveTile, Img::LeaveTileActive),
           TileStyle(Tile::Shell, Img::ShellTile, Img::ShellTileActive),
           TileStyle(Tile::BootOrder, Img::OrderTile, Img::OrderTileActive),
           TileStyle(Tile::BbsMenu, Img::MenuTile, Img::MenuTileActive));

/// The table's order, unless the stored one names each tile once.
ui::ItemOrder ReadTileOrder() {
  ui::ItemOrder standard;
  for (const PAGE_WIDGET_RECORD& tile : kTiles) standard.push_back(tile.parameter);
  const Buffer value = kLayoutOrder.Read();
  const auto stored = ElementsIn<uint16_t>(value);
  const bool sound = value.size() == standard.size() * sizeof(uint16_t) &&
                     std::is_permutation(standard.begin(), standard.end(), stored.begin());
  return sound ? stored : standard;
}

void StoreFrontPageOrder() {
  if (gOrder.empty()) gOrder = ReadTileOrder();
  kLayoutOrder.Update(BytesIn(gOrder));
}

}  // namespace

const Feature kFrontPage{.stop = [] { gOrder = {}; }, .afterSave = StoreFrontPageOrder};

void ShowFrontPage() {
  if (gOrder.empty()) gOrder = ReadTileOrder();
  const ItemRef page = BuildItemTree(kPage, kStyles);
  for (const uint16_t tile : gOrder) {
    AppendChildItem(ItemAt(*page, Key::Tiles), *FindBy(kTiles, &PAGE_WIDGET_RECORD::parameter, tile), kStyles);
  }
  SetCurrentPage(*page);
}

}  // namespace frontend
