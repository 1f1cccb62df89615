// The reference pixels, pictures/NAME.rgb, are what Pillow decodes from the same files.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <functional>
#include <numeric>

#include "platform/algorithm.h"
#include "platform/images/bmp.h"
#include "platform/images/jpeg.h"
#include "tests/host/host.h"

namespace {

// The samples are shared with the fuzzing corpus, and the name's ending picks the folder.
std::vector<uint8_t> Sample(const std::string& name) {
  return host::ReadFile(SOURCE_FOLDER "/tests/fuzz/corpus/" + std::string(name.ends_with(".bmp") ? "bmp/" : "jpeg/") +
                        name);
}

// The content decides the format, not the name. A bitmap cut before its signature therefore
// reaches the JPEG decoder, which has to refuse it too.
EFI_STATUS Decode(Bytes file, BltImage& image) {
  return IsBmp(file) ? ConvertBmpToBlt(file, image) : ConvertJpegToBlt(file, image);
}

// JPEG colours use coarser constants than the reference, and halved chroma is repeated rather than interpolated.
TEST(Pictures, MatchAnotherDecoder) {
  const struct {
    std::string name;
    size_t width;
    int tolerance;
    double bias;  ///< The mean difference of a channel.
  } cases[] = {{"1.bmp", 10, 0, 0}, {"4.bmp", 5, 0, 0},      {"8.bmp", 13, 0, 0},       {"24.bmp", 3, 0, 0},
               {"32.bmp", 3, 0, 0}, {"444.jpg", 21, 9, 0.5}, {"420.jpg", 100, 14, 0.5}, {"restart.jpg", 40, 14, 0.5}};
  for (const auto& c : cases) {
    BltImage image;
    ASSERT_EQ(Decode(Sample(c.name), image), EFI_SUCCESS) << c.name;
    const auto reference = host::ReadFile(SOURCE_FOLDER "/tests/platform/pictures/" + c.name + ".rgb");
    ASSERT_EQ(image.width, c.width) << c.name;
    // Three bytes a pixel. This has to hold before the loop below, which walks the reference
    // without a bound of its own.
    ASSERT_EQ(image.pixels.size() * 3, reference.size()) << c.name;
    int worst = 0;
    int64_t off[3] = {};
    for (const uint8_t* wanted = reference.data(); const BltPixel& pixel : image.pixels) {
      for (size_t i = 0; const int channel : {pixel.Red, pixel.Green, pixel.Blue}) {
        worst = std::max(worst, std::abs(channel - *wanted));
        // The sums keep their sign, so scattered rounding errors cancel out while a constant shift
        // in one channel adds up. The worst difference alone would not tell the two apart.
        off[i++] += channel - *wanted++;
      }
    }
    EXPECT_LE(worst, c.tolerance) << c.name;
    // Rounding in the transform and the colours leaves no bias.
    for (const int64_t sum : off) EXPECT_LE(std::abs(static_cast<double>(sum)) / image.pixels.size(), c.bias) << c.name;
  }
}

TEST(Pictures, UnsupportedAndTruncatedFilesGiveNoImage) {
  BltImage image;
  for (const char* name : {"422.jpg", "progressive.jpg", "grey.jpg"})
    EXPECT_EQ(Decode(Sample(name), image), EFI_UNSUPPORTED) << name;
  for (const char* name : {"444.jpg", "8.bmp"}) {
    const auto file = Sample(name);
    // The longest cut tried lacks three bytes. A JPEG that lacks just its two-byte end marker
    // still decodes, as the "no end marker" case further down expects.
    for (size_t size = 0; size < file.size() - 2; ++size)
      ASSERT_EQ(Decode(ToVector(Bytes(file).first(size)), image), EFI_UNSUPPORTED) << name << size;
  }
  // The same image went through each failed call, so none of them may leave pixels behind.
  EXPECT_TRUE(image.pixels.empty());
}

TEST(Pictures, ABitmapOutsideTheSubsetIsRefused) {
  // Each case overwrites one header field of a good file. A negative height means that the top row
  // comes first, and a width of 0x8000 asks for 98304 bytes a row.
  const struct {
    const char* what;
    size_t offset;
    uint32_t value;
  } cases[] = {
      {"run-length coded", offsetof(BMP_HEADER, Compression), 1},
      {"16 bits a pixel", offsetof(BMP_HEADER, BitsPerPixel), 16},
      {"stored top-down", offsetof(BMP_HEADER, Height), static_cast<uint32_t>(-2)},
      {"no pixels", offsetof(BMP_HEADER, Width), 0},
      {"rows beyond the file", offsetof(BMP_HEADER, Width), 0x8000},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> file = Sample("24.bmp");
    // The depth is a 16-bit field; writing four bytes there would also change the compression that
    // follows it.
    const size_t size = c.offset == offsetof(BMP_HEADER, BitsPerPixel) ? 2 : 4;
    std::memcpy(&file[c.offset], &c.value, size);
    BltImage image;
    EXPECT_EQ(ConvertBmpToBlt(file, image), EFI_UNSUPPORTED) << c.what;
    EXPECT_TRUE(image.pixels.empty()) << c.what;
  }
}

/// A JPEG's segments before its scan, each with its marker, and then the scan to the end of the file.
struct Segments {
  using Bytes = std::vector<uint8_t>;

  // Starts after the two-byte start marker and steps from segment to segment. The stored length is
  // big-endian and leaves out the marker, so 00 43 means 67 + 2 = 69 bytes. The file must be well
  // formed and have a scan, since nothing else ends the loop.
  explicit Segments(const Bytes& file) {
    size_t at = 2;
    while (file[at + 1] != 0xDA) {
      const size_t length = 2 + (file[at + 2] << 8 | file[at + 3]);
      headers.emplace_back(file.begin() + at, file.begin() + at + length);
      at += length;
    }
    scan.assign(file.begin() + at, file.end());
  }

  static Bytes Segment(uint8_t marker, const Bytes& body) {
    // The length counts its own two bytes: a body of 6 gives 00 08.
    Bytes segment = {0xFF, marker, static_cast<uint8_t>((body.size() + 2) >> 8), static_cast<uint8_t>(body.size() + 2)};
    segment.insert(segment.end(), body.begin(), body.end());
    return segment;
  }

  /// Puts the bodies of every segment with that marker into the first one.
  void Merge(uint8_t marker) {
    Bytes bodies;
    for (const Bytes& header : headers) {
      // Skips the marker and the length, which leaves the bare tables; the format lets several of
      // them follow each other in one segment.
      if (header[1] == marker) bodies.insert(bodies.end(), header.begin() + 4, header.end());
    }
    // At least one segment must have the marker, as the result is written through unchecked.
    const auto first =
        std::find_if(headers.begin(), headers.end(), [marker](const Bytes& h) { return h[1] == marker; });
    *first = Segment(marker, bodies);
    // Starts behind the merged segment, which has the same marker and would otherwise go too.
    headers.erase(std::remove_if(first + 1, headers.end(), [marker](const Bytes& h) { return h[1] == marker; }),
                  headers.end());
  }

  // Adds no end marker, because the scan was kept up to the end of the file and brings its own.
  Bytes File() const {
    Bytes file = {0xFF, 0xD8};
    for (const Bytes& header : headers) file.insert(file.end(), header.begin(), header.end());
    file.insert(file.end(), scan.begin(), scan.end());
    return file;
  }

  // Whole segments: the marker is at index 1, and the body starts at index 4.
  std::vector<Bytes> headers;
  Bytes scan;
};

bool SamePixels(const BltImage& first, const BltImage& second) {
  return first.width == second.width && first.height == second.height &&
         std::equal(first.pixels.begin(), first.pixels.end(), second.pixels.begin(), second.pixels.end(),
                    [](const BltPixel& a, const BltPixel& b) { return std::memcmp(&a, &b, sizeof a) == 0; });
}

// The image cache takes a JPEG only when it is plain JFIF; the POST logo takes any in the subset.
TEST(Pictures, ACachedJpegIsPlainJfifAndNothingInsideAnotherSegmentCounts) {
  using Bytes = Segments::Bytes;
  const Bytes original = Sample("444.jpg");
  BltImage wanted;
  ASSERT_EQ(ConvertJpegToBlt(original, wanted), EFI_SUCCESS);
  // The thumbnail is a complete JPEG with a frame and tables of its own. A decoder that searched
  // for markers, rather than stepping over segments by their length, would pick up its size and
  // tables.
  Bytes exif = {'E', 'x', 'i', 'f', 0, 0};
  const Bytes thumbnail = Sample("420.jpg");
  exif.insert(exif.end(), thumbnail.begin(), thumbnail.end());

  const struct {
    const char* what;
    std::function<void(Segments&)> change;
    bool plain;
  } cases[] = {
      {"as it is", [](Segments&) {}, true},
      {"a thumbnail of another size",
       [&](Segments& s) { s.headers.insert(s.headers.begin() + 1, Segments::Segment(0xE1, exif)); }, true},
      {"one segment for all tables of a kind", [](Segments& s) { s.Merge(0xDB), s.Merge(0xC4); }, true},
      {"no JFIF header", [&](Segments& s) { s.headers.front() = Segments::Segment(0xE1, exif); }, false},
      {"a restart interval",
       [](Segments& s) {
         // An interval of 256 units. The scan gets no restart markers, so the pixels stay the same
         // only as long as the picture has no more units than that.
         s.headers.push_back(Segments::Segment(0xDD, {0x01, 0x00}));
       },
       false},
      {"no end marker", [](Segments& s) { s.scan.resize(s.scan.size() - 2); }, false},
  };
  for (const auto& c : cases) {
    // Split afresh for each case, so that the changes do not add up.
    Segments segments(original);
    c.change(segments);
    const Bytes file = segments.File();
    BltImage any, plain;
    EXPECT_EQ(ConvertJpegToBlt(file, any), EFI_SUCCESS) << c.what;
    EXPECT_TRUE(SamePixels(any, wanted)) << c.what;
    // Only the profile differs from the call above, so a refusal here is due to the stricter rules
    // and not to a broken file.
    EXPECT_EQ(ConvertJpegToBlt(file, plain, JpegProfile::PlainJfif), c.plain ? EFI_SUCCESS : EFI_UNSUPPORTED) << c.what;
    if (c.plain) EXPECT_TRUE(SamePixels(plain, wanted)) << c.what;
  }
}

/// Gives every table the other id of its kind, and has the frame and the scan name the same tables by the new ids.
void SwapTableIds(Segments& segments) {
  for (Segments::Bytes& header : segments.headers) {
    if (header[1] == 0xDB) {
      // One byte with the id in its low bits, then 64 values of a byte each; tables with 16-bit
      // values would need a longer step.
      for (size_t at = 4; at < header.size(); at += 1 + 64) header[at] ^= 1;
    } else if (header[1] == 0xC4) {
      for (size_t at = 4; at < header.size();) {
        header[at] ^= 1;
        // After the id come 16 counts, one for each code length, and then as many symbols as the
        // counts add up to. Counts that total 12 make a table of 1 + 16 + 12 = 29 bytes.
        at += 1 + 16 + std::accumulate(header.begin() + at + 1, header.begin() + at + 17, size_t{0});
      }
    } else if (header[1] == 0xC0) {
      // The body has six bytes of precision, size and component count, then three for each
      // component, the last of which names its quantisation table: 6 + 2 = 8.
      for (size_t component = 0; component < 3; ++component) header[4 + 8 + 3 * component] ^= 1;
    }
  }
  // In the scan, the count is at 4, the first component's id at 5 and its Huffman tables at 6. The
  // high digit names the DC table and the low one the AC table, so 0x11 flips both, turning 00
  // into 11.
  for (size_t component = 0; component < 3; ++component) segments.scan[6 + 2 * component] ^= 0x11;
}

TEST(Pictures, EachComponentDecodesWithTheTablesItNames) {
  const auto original = Sample("444.jpg");
  BltImage wanted, swapped;
  ASSERT_EQ(ConvertJpegToBlt(original, wanted), EFI_SUCCESS);
  Segments segments(original);
  SwapTableIds(segments);
  ASSERT_EQ(ConvertJpegToBlt(segments.File(), swapped), EFI_SUCCESS);
  // A decoder that took table 0 for the luma regardless of the names would give other pixels here.
  EXPECT_TRUE(SamePixels(swapped, wanted)) << "the luma's tables have id 1";

  // Each case changes one byte so that a component names a table, or the scan a component, that
  // the file does not define. The offsets count as in SwapTableIds: 4 + 8 + 3 * 2 is the third
  // component's quantisation table, and 5 + 2 * 2 the third component's id in the scan.
  const struct {
    const char* what;
    size_t at;  ///< In the frame's segment, or in the scan after its marker.
    bool inScan;
    uint8_t value;
  } undefined[] = {
      {"a quantisation table of id 2", 4 + 8 + 3 * 2, false, 2},
      {"a quantisation table of id 4", 4 + 8, false, 4},
      {"Huffman tables of id 2", 6 + 2 * 1, true, 0x22},
      {"an AC table of id 3", 6, true, 0x03},
      {"another component", 5 + 2 * 2, true, 9},
  };
  for (const auto& c : undefined) {
    Segments changed(original);
    // A reference into the copy, so that the changed byte ends up in the file built from it.
    Segments::Bytes& frame =
        *std::find_if(changed.headers.begin(), changed.headers.end(), [](const auto& h) { return h[1] == 0xC0; });
    (c.inScan ? changed.scan : frame)[c.at] = c.value;
    BltImage image;
    EXPECT_EQ(ConvertJpegToBlt(changed.File(), image), EFI_UNSUPPORTED) << c.what;
  }
}

}  // namespace
