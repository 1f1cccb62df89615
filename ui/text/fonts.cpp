#include "ui/text/fonts.h"

#include "platform/algorithm.h"
#include "ui/lifetime.h"

namespace ui {
namespace {

struct FONT_ENTRY {
  EFI_GUID key;
  std::unique_ptr<kit::Typeface> typeface;
};

std::vector<FONT_ENTRY>& Fonts() { return Singleton<std::vector<FONT_ENTRY>>::GetInstance(); }

}  // namespace

bool AddFont(const EFI_GUID& key, Buffer file) {
  auto typeface = kit::Typeface::FromData(std::move(file));
  if (!typeface) return false;
  Fonts().push_back({key, std::move(typeface)});
  return true;
}

void ReleaseFonts() {
  Fonts().clear();
  kit::PurgeGlyphCaches();
}

const kit::Font* FindFont(const std::optional<EFI_GUID>& key, int size) {
  if (Fonts().empty()) return nullptr;
  const FONT_ENTRY* entry = FindBy(Fonts(), &FONT_ENTRY::key, key);
  return &(entry ? *entry : Fonts().front()).typeface->AtSize(static_cast<float>(size));
}

}  // namespace ui
