// A string or form id of one kind does not compile where another kind belongs: the board's forms name the board's
// strings and forms, and setup's pages and boxes name setup's own strings.
#include "board/forms/form_writer.h"
#include "engine/core/strings.h"
#include "frontend/dialogs/message_box.h"
#include "frontend/items/page_table.h"
#include "generated/health_strings.h"

namespace host {
namespace {

template <typename Id>
concept FormText = requires(board::FormWriter& f, Id id) {
  f.Text(id);
};
template <typename Id>
concept FormOption = requires(board::FormWriter& f, Id id) {
  f.Status({BoardStr::Blank}, {Var::Setup}, {{id, 0}});
};
template <typename Id>
concept FormLink = requires(board::FormWriter& f, Id id) {
  f.Link({BoardStr::Blank}, id);
};
template <typename Id>
concept RowText = requires(Id id) {
  frontend::Label({}, id);
};
template <typename Id>
concept BoxText = requires(Id id) {
  frontend::ShowMessageBox(id, id);
};
template <typename Id>
concept OwnText = requires(Id id) {
  engine::Text(id);
};

static_assert(FormText<BoardString> && !FormText<SetupString> && !FormText<BoardFormId> && !FormText<EFI_STRING_ID>);
static_assert(FormOption<BoardString> && !FormOption<SetupString> && !FormOption<HealthString>);
static_assert(FormLink<BoardFormId> && !FormLink<BoardString> && !FormLink<EFI_FORM_ID>);
static_assert(RowText<SetupString> && !RowText<BoardString> && !RowText<HealthString> && !RowText<EFI_STRING_ID>);
static_assert(BoxText<SetupString> && !BoxText<BoardString> && !BoxText<BoardFormId>);
static_assert(OwnText<SetupString> && !OwnText<BoardString> && !OwnText<EFI_STRING_ID>);

}  // namespace
}  // namespace host
