#include "frontend/pages/favourites/favourite_list.h"

#include "frontend/pages/advanced/advanced_mode.h"
#include "frontend/questions/special_lists.h"
#include "platform/algorithm.h"

namespace frontend {
namespace {

using engine::CONTROL_RECORD;

constexpr EFI_GUID kFavouritesGuid = "4034591C-48EA-4CDC-864F-E7CB61CFD0F2"_guid;
constexpr Variable kMyFav{u"MyFav", kFavouritesGuid};
constexpr Variable kAllDeleted{u"CheckFavDelAll", kFavouritesGuid, kPrivateVariable};

struct FAVOURITE_ENTRY {
  EFI_QUESTION_ID question;
  EFI_STRING_ID prompt;
  EFI_FORM_ID form;

  bool operator==(const FAVOURITE_ENTRY&) const = default;
};
static_assert(sizeof(FAVOURITE_ENTRY) == 6);

struct DefaultFavourite {
  BoardString prompt;
  BoardFormId form;

  bool operator==(const DefaultFavourite&) const = default;
};

constexpr DefaultFavourite kDefaults[] = {
    {BoardStr::MemoryFrequency, BoardForm::Tuning},
    {BoardStr::MemoryTimings, BoardForm::Tuning},
    {BoardStr::CoreVoltage, BoardForm::Tuning},
    {PlatformPrompt::TuningFavouriteB, BoardForm::Tuning},
    {PlatformPrompt::TuningFavouriteA, BoardForm::Tuning},
    {PlatformPrompt::TuningFavouriteC, BoardForm::Tuning},
    {PlatformPrompt::TuningFavouriteD, BoardForm::Tuning},
    {BoardStr::MemoryVoltage, BoardForm::Tuning},
    {BoardStr::Virtualization, BoardForm::Processor},
    {BoardStr::SataConfiguration, BoardForm::Advanced},
    {PlatformPrompt::AdvancedFavourite, BoardForm::Advanced},
    {BoardStr::BootLogo, BoardForm::Boot},
    {PlatformPrompt::BootFavourite, BoardForm::Boot},
    {BoardStr::LaunchCsm, BoardForm::Compatibility},
    {BoardStr::BootDeviceControl, BoardForm::Compatibility},
    {BoardStr::PostDelay, BoardForm::Boot},
};

/// Far more than a page shows, and a variable of a few KiB.
constexpr size_t kMostFavourites = 512;

std::vector<FAVOURITE_ENTRY> gEntries;
/// The list as it was read or last stored.
std::vector<FAVOURITE_ENTRY> gStoredEntries;
/// Whether "Delete All" is the last word on the list, once the user has changed it. It is stored with the list.
std::optional<bool> gAllDeleted;

FAVOURITE_ENTRY EntryOf(const CONTROL_RECORD& control) {
  const engine::PAGE_RECORD* page = engine::GetPageRecord(control.page);
  return {control.questionId, control.prompt, page ? page->formId : EFI_FORM_ID{0}};
}

/// Whether the entry names the control. A question keeps its id, and a form its own, from one firmware to the next,
/// while a string added to the board's list renumbers the prompts after it; so the prompt counts only for a statement
/// that has no question id.
bool Names(const FAVOURITE_ENTRY& entry, const CONTROL_RECORD& control) {
  const FAVOURITE_ENTRY own = EntryOf(control);
  if (entry.form != own.form) return false;
  return own.question != 0 ? entry.question == own.question : entry.prompt == own.prompt;
}

bool IsFavourite(const CONTROL_RECORD& control) {
  return FindIf(gEntries, [&](const FAVOURITE_ENTRY& entry) { return Names(entry, control); }) != nullptr;
}

void AddDefaultFavourites() {
  for (const engine::PAGE_RECORD& page : engine::Model().pages) {
    if (&page != FindPageRecordById(BoardFormId{page.formId})) continue;
    for (const CONTROL_RECORD* control : page.controls) {
      const bool isDefault =
          Contains(kDefaults, DefaultFavourite{BoardString{control->prompt}, BoardFormId{page.formId}});
      if (isDefault && !IsSpecialList(*control) && !IsFavourite(*control)) gEntries.push_back(EntryOf(*control));
    }
  }
}

/// The setting that an entry names, when this firmware has it.
CONTROL_RECORD* ControlOf(const FAVOURITE_ENTRY& entry) {
  const engine::PAGE_RECORD* page = FindPageRecordById(BoardFormId{entry.form});
  if (!page) return nullptr;
  const auto* found = FindIf(page->controls, [&](const CONTROL_RECORD* control) { return Names(entry, *control); });
  return found && !IsSpecialList(**found) ? *found : nullptr;
}

/// Anyone may have written the list: only entries that name a setting count, each once, so that the list never
/// outgrows the settings and the variable that holds it.
std::vector<FAVOURITE_ENTRY> Sound(std::span<const FAVOURITE_ENTRY> stored) {
  std::vector<FAVOURITE_ENTRY> entries;
  for (const FAVOURITE_ENTRY& entry : stored) {
    if (entries.size() < kMostFavourites && ControlOf(entry)) AppendOnce(entries, entry);
  }
  return entries;
}

void InitFavourites() {
  const std::vector<FAVOURITE_ENTRY> stored = kMyFav.ReadList<FAVOURITE_ENTRY>();
  gEntries = Sound(stored);
  // A stored list wins over the defaults, whatever it named.
  if (stored.empty() && ReadAt<uint8_t>(kAllDeleted.ReadOwn(), 0).value_or(0) == 0) AddDefaultFavourites();
  gStoredEntries = gEntries;
}

[[nodiscard]] EFI_STATUS StoreFavourites() {
  // Where a driver shows only its own forms the defaults were not to be found, and nobody has deleted them.
  if (!FindPageRecordById(BoardForm::Favourites)) return EFI_SUCCESS;
  // An empty list is no variable at all, which alone would bring the defaults back.
  if (gEntries.empty()) gAllDeleted = true;
  if (gAllDeleted) RETURN_IF_ERROR(kAllDeleted.Update(BytesOf(static_cast<uint8_t>(*gAllDeleted))));
  RETURN_IF_ERROR(kMyFav.Update(BytesIn(gEntries)));
  gStoredEntries = gEntries;
  return EFI_SUCCESS;
}

/// Only a list that the save stores is waiting for it.
bool HoldsUnsavedFavourites() { return FindPageRecordById(BoardForm::Favourites) && gEntries != gStoredEntries; }

void RebuildFavouritesTab() {
  if (const engine::PAGE_RECORD* tab = FindPageRecordById(BoardForm::Favourites)) RebuildAdvancedPage(tab->index);
}

/// The list as it was read or last stored.
void TakeBackFavourites() {
  gEntries = gStoredEntries;
  gAllDeleted.reset();
  RebuildFavouritesTab();
}

}  // namespace

const Feature kFavourites{.start = InitFavourites,
                          .stop =
                              [] {
                                gEntries = gStoredEntries = {};
                                gAllDeleted.reset();
                              },
                          .afterSave = StoreFavourites,
                          .afterDiscard = TakeBackFavourites,
                          .holdsUnsavedChange = HoldsUnsavedFavourites};

std::vector<CONTROL_RECORD*> FavouriteControls() {
  std::vector<CONTROL_RECORD*> controls;
  for (const FAVOURITE_ENTRY& entry : gEntries) {
    if (CONTROL_RECORD* control = ControlOf(entry)) controls.push_back(control);
  }
  return controls;
}

bool AddFavourite(const CONTROL_RECORD& control) {
  if (IsFavourite(control) || gEntries.size() >= kMostFavourites) return false;
  gEntries.push_back(EntryOf(control));
  gAllDeleted = false;
  RebuildFavouritesTab();
  return true;
}

void RemoveFavourite(const CONTROL_RECORD& control) {
  std::erase_if(gEntries, [&](const FAVOURITE_ENTRY& entry) { return Names(entry, control); });
  RebuildFavouritesTab();
}

void DeleteAllFavourites() {
  gEntries.clear();
  gAllDeleted = true;
  RebuildFavouritesTab();
}

void RecoverDefaultFavourites() {
  gEntries.clear();
  AddDefaultFavourites();
  gAllDeleted = false;
  RebuildFavouritesTab();
}

}  // namespace frontend
