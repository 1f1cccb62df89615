#include <gtest/gtest.h>

#include "generated/images.h"
#include "platform/print.h"
#include "platform/text.h"
#include "tests/host/host.h"
#include "tests/host/volume.h"
#include "tests/support/ui/ui_harness.h"
#include "ui/files/ui_file.h"
#include "ui/images/image_cache.h"

namespace ui {
namespace {

std::string Contents(const std::unique_ptr<UI_FILE>& file) {
  if (!file) return "none";
  uint8_t bytes[16];
  return {bytes, bytes + file->Read(bytes)};
}

TEST(Files, NamesReachTheRightDevice) {
  host::Volume& first = host::AddUsbStick(1);
  host::Volume& second = host::AddUsbStick(2);
  first.label = u"MY STICK";
  second.label = u"fs0";
  first.files = {{u"\\a", {'1'}}};
  second.files = {{u"\\a", {'2'}}, {u"\\b", {'3'}}};
  const std::pair<const char*, const char*> files[] = {{"file://a", "1"},       {"FILE://b", "3"},
                                                       {"file://fs1:\\a", "2"}, {"file://c", "none"},
                                                       {"file:/a", "none"},     {"droidsans.ttf", "none"}};
  for (const auto& [name, contents] : files) EXPECT_EQ(Contents(UiFileOpen(name)), contents) << name;

  const char memory[] = "bytes";
  const std::pair<std::string, const char*> paths[] = {{"fs0:\\a", "1"},
                                                       {"MY_ST:\\a", "1"},
                                                       {":\\a", "none"},
                                                       {"fs2:\\a", "none"},
                                                       {"fs0", "none"},
                                                       {"l0:", "none"},
                                                       {Format("a:%x:4", reinterpret_cast<uintptr_t>(memory)), "byte"},
                                                       {"a:FFFFFFFFFFFFFFF0:20", "none"}};
  for (const auto& [name, contents] : paths) EXPECT_EQ(Contents(FsOpenPath(name)), contents) << name;
  EXPECT_EQ(first.openFiles + second.openFiles, 0U);
}

TEST(Files, ReadsReportWhatWasReallyRead) {
  host::Volume& stick = host::AddUsbStick();
  stick.files = {{u"\\a", {'a', 'b', 'c'}}};
  const auto file = UiFileOpen("file://a");
  EXPECT_TRUE(file->Skip(1));
  EXPECT_FALSE(file->Skip(UINT64_MAX));
  EXPECT_FALSE(file->Seek(4));
  EXPECT_EQ(Contents(file), "bc");
  EXPECT_TRUE(file->Seek(0));
  stick.pulled = true;
  EXPECT_EQ(Contents(file), "");
}

TEST(ImageCache, KeepsWhatDecodesAndTriesTheRestAgain) {
  host::UiHarness user;
  CImageCache& cache = CImageCache::GetInstance();
  const auto* fallback = cache.GetFallbackImage().Surface();
  const auto hand = Img::HandCursor;
  EXPECT_NE(cache.GetFirmwareImage({hand}).Surface(), fallback);
  EXPECT_EQ(cache.GetFirmwareImage({hand, {}}).Surface(), cache.GetFirmwareImage({hand}).Surface());
  EXPECT_EQ(cache.GetFirmwareImage({0xFFFE}).Surface(), fallback);

  auto picture = host::ReadFile(BUILD_FOLDER "/resources/drop_button.png");
  host::Volume& stick = host::AddUsbStick();
  stick.files[u"\\a.png"] = {picture.begin(), picture.begin() + picture.size() / 2};
  EXPECT_EQ(cache.GetImageByName("file://a.png").Surface(), fallback);
  stick.files[u"\\a.png"] = picture;
  EXPECT_NE(cache.GetImageByName("file://a.png").Surface(), fallback);
  stick.pulled = true;
  EXPECT_NE(cache.GetImageByName("file://a.png").Surface(), fallback);

  const uint32_t pixels[] = {1, 2, 3};
  const kit::Bitmap older = cache.DecodeBuffer(BytesOf(pixels), 2, 1, {});
  EXPECT_EQ(cache.DecodeBuffer(BytesOf(pixels[2]), 2, 1, {}).Pixels()[0], 3U);
  EXPECT_EQ(older.Pixels()[1], 2U);
  EXPECT_EQ(cache.DecodeBuffer(BytesOf(pixels), 1 << 30, 1 << 30, {}).Surface(), fallback);
}

}  // namespace
}  // namespace ui
