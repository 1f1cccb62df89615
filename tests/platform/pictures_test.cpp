// The reference pixels, pictures/NAME.rgb, are what Pillow decodes from the same files.
#include <gtest/gtest.h>

#include "platform/algorithm.h"
#include "platform/images/bmp.h"
#include "platform/images/jpeg.h"
#include "tests/host/host.h"

namespace {

std::vector<uint8_t> Sample(const std::string& name) {
  return host::ReadFile(SOURCE_FOLDER "/tests/fuzz/corpus/" + std::string(name.ends_with(".bmp") ? "bmp/" : "jpeg/") +
                        name);
}

EFI_STATUS Decode(Bytes file, BltImage& image) {
  return IsBmp(file) ? ConvertBmpToBlt(file, image) : ConvertJpegToBlt(file, image);
}

// JPEG colours use coarser constants than the reference, and halved chroma is repeated rather than interpolated.
TEST(Pictures, MatchAnotherDecoder) {
  const struct {
    std::string name;
    size_t width;
    int tolerance;
  } cases[] = {{"1.bmp", 10, 0}, {"4.bmp", 5, 0},    {"8.bmp", 13, 0},    {"24.bmp", 3, 0},
               {"32.bmp", 3, 0}, {"444.jpg", 21, 9}, {"420.jpg", 100, 14}};
  for (const auto& c : cases) {
    BltImage image;
    ASSERT_EQ(Decode(Sample(c.name), image), EFI_SUCCESS) << c.name;
    const auto reference = host::ReadFile(SOURCE_FOLDER "/tests/platform/pictures/" + c.name + ".rgb");
    ASSERT_EQ(image.width, c.width) << c.name;
    ASSERT_EQ(image.pixels.size() * 3, reference.size()) << c.name;
    int worst = 0;
    for (const uint8_t* wanted = reference.data(); const BltPixel& pixel : image.pixels) {
      for (const int channel : {pixel.Red, pixel.Green, pixel.Blue})
        worst = std::max(worst, std::abs(channel - *wanted++));
    }
    EXPECT_LE(worst, c.tolerance) << c.name;
  }
}

TEST(Pictures, UnsupportedAndTruncatedFilesGiveNoImage) {
  BltImage image;
  for (const char* name : {"422.jpg", "progressive.jpg", "grey.jpg"})
    EXPECT_EQ(Decode(Sample(name), image), EFI_UNSUPPORTED) << name;
  for (const char* name : {"444.jpg", "8.bmp"}) {
    const auto file = Sample(name);
    for (size_t size = 0; size < file.size() - 2; ++size)
      ASSERT_EQ(Decode(ToVector(Bytes(file).first(size)), image), EFI_UNSUPPORTED) << name << size;
  }
  EXPECT_TRUE(image.pixels.empty());
}

}  // namespace
