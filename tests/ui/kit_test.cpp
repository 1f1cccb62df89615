/*
 * Draws a test scene and checks single pixels of it, then decodes small image files to check their
 * pixels, how cut data is refused and which decoder is chosen. Reference files come from the
 * corpus folder, and the scene must be shown before any pixel of it is read.
 */
#include <gtest/gtest.h>

#include "platform/algorithm.h"
#include "tests/host/console.h"
#include "tests/host/host.h"
#include "tests/support/ui/kit_scene.h"
#include "ui/images/decoder.h"

namespace ui::kit {
namespace {

TEST(Kit, DrawsTheScene) {
  constexpr uint32_t kGround = 0x060B14;
  ShowKitScene();
  host::gDisplay.SavePng("kit-scene");
  const auto at = [](int x, int y) { return host::gDisplay.At(x, y); };
  EXPECT_EQ(at(41, 141), kGround) << "outside a rounded corner";
  EXPECT_EQ(at(380, 200), kGround) << "inside an outer blur";
  EXPECT_NE(at(276, 200), kGround) << "in an outer blur";
  EXPECT_EQ(at(521, 141), 0x103060U) << "beyond a gradient's radius";
  EXPECT_EQ(at(770, 146), kGround) << "a line outside the clip";
  EXPECT_EQ(at(40 + 63, 320), 0xFC0080U);
  EXPECT_EQ(at(140 + 63, 320), 0x8000FCU) << "through a colour matrix";
  EXPECT_EQ(at(442, 342), kGround) << "where a rotated bitmap's corner was";
}

TEST(Kit, APngIsPremultipliedAndRefusedWhenItsPixelsAreCut) {
  const auto file = host::ReadFile(SOURCE_FOLDER "/tests/fuzz/corpus/png/rgba.png");
  const Bitmap bitmap = DecodeImage(file);
  ASSERT_EQ(bitmap.Bounds(), (PixelRect{0, 0, 4, 3}));
  // Pixel 5 is the second in the second row of a bitmap 4 wide. Its colours are already multiplied
  // by the alpha 0x80: a red of 200, for example, becomes 200 * 128 / 255 = 100, or 0x64.
  EXPECT_EQ(bitmap.Pixels()[5], 0x80643219U);
  // A PNG ends in a chunk without data: length, type and checksum of 4 bytes each. Cuts inside it
  // cost no pixels, so the loop stops short of it.
  constexpr size_t kEndChunkSize = 12;
  for (size_t size = 0; size < file.size() - kEndChunkSize; ++size)
    EXPECT_FALSE(DecodeImage(ToVector(Bytes(file).first(size)))) << size;
}

TEST(Kit, TheSignatureChoosesTheDecoder) {
  const auto read = [](const char* name) {
    return host::ReadFile(std::string(SOURCE_FOLDER "/tests/fuzz/corpus/") + name);
  };
  const auto png = read("png/rgba.png"), bmp = read("bmp/24.bmp"), jpeg = read("jpeg/444.jpg");
  auto comment = jpeg;
  comment[2] = 0xFE;  // Not a marker after the start of image.
  const struct {
    const char* what;
    const std::vector<uint8_t>& file;
    ImageDecoder decoder;
  } cases[] = {
      {"png", png, CreateImageDecoder(png)},
      {"bmp", bmp, CreateImageDecoder(bmp)},
      {"jpeg", jpeg, CreateImageDecoder(jpeg)},
      {"no jpeg", comment, nullptr},
      {"empty", {}, nullptr},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CreateImageDecoder(c.file), c.decoder) << c.what;
    EXPECT_EQ(static_cast<bool>(DecodeImage(c.file)), c.decoder != nullptr) << c.what;
  }
  // The table compares each decoder with a second call for the same file, which would also hold if
  // all formats shared one decoder.
  EXPECT_NE(CreateImageDecoder(png), CreateImageDecoder(jpeg));
  EXPECT_NE(CreateImageDecoder(bmp), CreateImageDecoder(jpeg));
}

}  // namespace
}  // namespace ui::kit
