#include "platform/images/jpeg.h"

#include <array>
#include <numeric>

#include "platform/text.h"

namespace {

enum Marker : uint8_t {
  kFrame = 0xC0,
  kHuffmanTables = 0xC4,
  kFirstRestart = 0xD0,
  kLastRestart = 0xD7,
  kEndOfImage = 0xD9,
  kScan = 0xDA,
  kQuantisationTables = 0xDB,
  kRestartInterval = 0xDD,
  kJfif = 0xE0,
  kLastSkipped = 0xFE,
  kMarkerPrefix = 0xFF,
};

constexpr size_t kSide = 8;
constexpr size_t kLongestCode = 16;
constexpr size_t kComponents = 3;
using Block = std::array<int16_t, kSide * kSide>;

constexpr uint8_t kZigZag[] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
                               41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
                               30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

struct HuffmanTable {
  Bytes counts;  ///< How many codes there are of each length.
  Bytes symbols;
};

/// The tables that one component names.
struct Tables {
  Bytes quantisation;
  HuffmanTable dc, ac;
};

/// A component of the frame, and the tables that the frame and the scan name for it.
struct Component {
  uint8_t id = 0, quantisation = 0, dc = 0, ac = 0;
};

/// What the segments before the scan say.
struct Headers {
  static constexpr size_t kQuantisationIds = 4, kHuffmanIds = 2;

  uint16_t width = 0, height = 0;
  size_t lumaFactor = 0;  ///< Luma blocks along each side of a coding unit; 0 until the frame is read.
  std::array<Component, kComponents> components{};
  bool scanNamesTables = false;
  Bytes quantisation[kQuantisationIds];
  HuffmanTable dc[kHuffmanIds], ac[kHuffmanIds];
  std::optional<uint16_t> restartInterval;
  bool jfif = false;
  Bytes scan;

  /// Nothing when a component names a table that was never given.
  std::optional<std::array<Tables, kComponents>> NamedTables() const {
    if (lumaFactor == 0 || !scanNamesTables) return std::nullopt;
    std::array<Tables, kComponents> tables;
    for (size_t i = 0; i < kComponents; ++i) {
      const Component& c = components[i];
      tables[i] = {quantisation[c.quantisation], dc[c.dc], ac[c.ac]};
      if (tables[i].quantisation.empty() || tables[i].dc.counts.empty() || tables[i].ac.counts.empty())
        return std::nullopt;
    }
    return tables;
  }
};

bool ReadFrame(ByteReader in, Headers& headers) {
  constexpr uint8_t kOneByOne = 0x11, kTwoByTwo = 0x22;
  struct Component {
    uint8_t id, sampling, table;
  };
  if (in.U8() != 8) return false;
  headers.height = in.U16Be().value_or(0);
  headers.width = in.U16Be().value_or(0);
  const auto components = in.U8() == kComponents ? in.Read<std::array<Component, kComponents>>() : std::nullopt;
  if (!components) return false;
  for (size_t i = 0; i < kComponents; ++i) {
    const Component& c = (*components)[i];
    if (c.table >= Headers::kQuantisationIds) return false;
    headers.components[i] = {.id = c.id, .quantisation = c.table};
  }
  const auto [y, cb, cr] = *components;
  headers.lumaFactor = y.sampling == kTwoByTwo ? 2 : 1;
  return (y.sampling == kOneByOne || y.sampling == kTwoByTwo) && cb.sampling == kOneByOne && cr.sampling == kOneByOne;
}

/// The scan names each component's Huffman tables, in the frame's order.
bool ReadScanHeader(ByteReader in, Headers& headers) {
  if (headers.lumaFactor == 0 || in.U8() != kComponents) return false;
  for (Component& component : headers.components) {
    const auto id = in.U8(), tables = in.U8();
    if (!id || !tables || *id != component.id) return false;
    component.dc = *tables >> 4;
    component.ac = *tables & 0x0F;
    if (component.dc >= Headers::kHuffmanIds || component.ac >= Headers::kHuffmanIds) return false;
  }
  headers.scanNamesTables = true;
  return true;
}

bool ReadQuantisationTables(ByteReader in, Headers& headers) {
  while (const auto id = in.U8()) {
    const auto table = in.Take(kSide * kSide);
    if (*id >= Headers::kQuantisationIds || !table) return false;  // The high bits are the precision: 8 bits only.
    headers.quantisation[*id] = *table;
  }
  return true;
}

bool ReadHuffmanTables(ByteReader in, Headers& headers) {
  constexpr uint8_t kAcClass = 0x10;
  while (const auto kind = in.U8()) {
    const size_t id = *kind & ~kAcClass;
    const auto counts = in.Take(kLongestCode);
    const auto symbols = counts ? in.Take(std::accumulate(counts->begin(), counts->end(), 0)) : std::nullopt;
    if (id >= Headers::kHuffmanIds || !symbols) return false;
    (*kind & kAcClass ? headers.ac[id] : headers.dc[id]) = {*counts, *symbols};
  }
  return true;
}

bool ReadSegment(uint8_t marker, Bytes body, Headers& headers) {
  ByteReader in(body);
  switch (marker) {
    case kFrame: return ReadFrame(in, headers);
    case kQuantisationTables: return ReadQuantisationTables(in, headers);
    case kHuffmanTables: return ReadHuffmanTables(in, headers);
    case kRestartInterval: return (headers.restartInterval = in.U16Be()).has_value();
    case kJfif: headers.jfif |= AsciiIn(body) == "JFIF"; return true;
    case kScan: return ReadScanHeader(in, headers);
    default: return (marker > kJfif && marker <= kLastSkipped) || (marker >= kFirstRestart && marker <= kLastRestart);
  }
}

std::optional<Headers> ReadHeaders(Bytes file) {
  if (!IsJpeg(file)) return std::nullopt;
  ByteReader in(file.subspan(2));
  Headers headers;
  for (uint8_t marker = 0; marker != kScan;) {
    if (in.U8() != kMarkerPrefix) return std::nullopt;
    marker = in.U8().value_or(0);
    const auto length = in.U16Be();
    const auto body = length && *length >= sizeof *length ? in.Take(*length - sizeof *length) : std::nullopt;
    if (!body || !ReadSegment(marker, *body, headers)) return std::nullopt;
  }
  headers.scan = in.Rest();
  return headers.NamedTables() ? std::optional(headers) : std::nullopt;
}

/// The entropy-coded data. After the first fault it gives zeros and stays failed.
class BitReader {
 public:
  explicit BitReader(Bytes scan) : in_(scan) {}

  bool Failed() const { return failed_; }

  uint8_t Symbol(const HuffmanTable& table) {
    size_t code = 0, firstCode = 0, firstSymbol = 0;
    for (const uint8_t count : table.counts) {
      code = code << 1 | Bit();
      if (code - firstCode < count) return table.symbols[firstSymbol + code - firstCode];
      firstSymbol += count;
      firstCode = (firstCode + count) << 1;
    }
    failed_ = true;
    return 0;
  }

  /// The value whose size in bits a symbol gave.
  int Value(uint8_t symbol) {
    const int size = symbol & 0x0F;
    int value = 0;
    for (int i = 0; i < size; ++i) value = value << 1 | Bit();
    return 2 * value >= 1 << size ? value : value - ((1 << size) - 1);
  }

  bool SkipRestartMarker() {
    ByteReader ahead = in_;
    if (ahead.U8() != kMarkerPrefix || (ahead.U8().value_or(0) & ~7) != kFirstRestart) return false;
    in_ = ahead;
    bitsLeft_ = 0;
    return true;
  }

 private:
  int Bit() {
    if (bitsLeft_ == 0) {
      const auto byte = in_.U8();
      if (!byte || (*byte == kMarkerPrefix && in_.U8() != 0)) failed_ = true;  // A data byte 0xFF has a zero after it.
      byte_ = byte.value_or(0);
      bitsLeft_ = 8;
    }
    return failed_ ? 0 : byte_ >> --bitsLeft_ & 1;
  }

  ByteReader in_;
  uint8_t byte_ = 0;
  int bitsLeft_ = 0;
  bool failed_ = false;
};

constexpr int kFractionBits = 14;
constexpr int64_t kHalf = int64_t{1} << (kFractionBits - 1);

/// A product with a factor that has 14 fractional bits, to the nearest whole.
constexpr int Times(int64_t value, int factor) { return static_cast<int>((value * factor + kHalf) >> kFractionBits); }
/// Half of it, to the nearest whole; halves go to the even one, as rounding them up would brighten every picture.
constexpr int16_t Halved(int value) { return static_cast<int16_t>((value + ((value >> 1) & 1)) >> 1); }

/// Lee's eight-point inverse transform, in place. The factors are 1 / (2 cos(k pi / 16)).
void InverseDct(int16_t* samples, size_t step) {
  constexpr int k1 = 8352, k2 = 8867, k3 = 9852, k4 = 11585, k5 = 14745, k6 = 21407, k7 = 41990;
  int x[kSide];
  for (size_t i = 0; i < kSide; ++i) x[i] = samples[i * step];

  const auto fourPoint = [](int sum, int difference, int low, int high) {
    const int mixed = Times(low + high, k4), outer = Times(low + mixed, k2), inner = Times(low - mixed, k6);
    return std::array{sum + outer, difference + inner, difference - inner, sum - outer};
  };
  const int dc = Times(x[0], k4), middle = Times(x[4], k4), oddMiddle = Times(x[3] + x[5], k4);
  const auto even = fourPoint(dc + middle, dc - middle, x[2], x[6]);
  const auto odd = fourPoint(x[1] + oddMiddle, x[1] - oddMiddle, x[1] + x[3], x[5] + x[7]);
  for (size_t i = 0; const int factor : {k1, k3, k5, k7}) {
    const int scaled = Times(odd[i], factor);
    samples[i * step] = Halved(even[i] + scaled);
    samples[(kSide - 1 - i) * step] = Halved(even[i] - scaled);
    ++i;
  }
}

Block ReadBlock(BitReader& bits, const Tables& tables, int16_t& predictor) {
  Block block{};
  predictor = static_cast<int16_t>(predictor + bits.Value(bits.Symbol(tables.dc)));
  block[0] = static_cast<int16_t>(predictor * tables.quantisation[0]);
  for (size_t at = 1; at < block.size(); ++at) {
    const uint8_t symbol = bits.Symbol(tables.ac);
    const int value = bits.Value(symbol);
    at += symbol >> 4;
    if (symbol == 0 || at >= block.size()) break;
    block[kZigZag[at]] = static_cast<int16_t>(value * tables.quantisation[at]);
  }
  for (size_t row = 0; row < kSide; ++row) InverseDct(&block[row * kSide], 1);
  for (size_t column = 0; column < kSide; ++column) InverseDct(&block[column], kSide);
  return block;
}

BltPixel ToPixel(int64_t luma, int64_t cb, int64_t cr) {
  const auto channel = [luma](int64_t chroma) {
    return static_cast<uint8_t>(std::clamp<int64_t>(luma + 128 + ((chroma + kHalf) >> kFractionBits), 0, 255));
  };
  return {channel((cb * 5638 >> 3) + cb * 28190), channel(-cb * 5638 - cr * 11700), channel(cr * 23400)};
}

using Predictors = std::array<int16_t, kComponents>;

using ComponentTables = std::array<Tables, kComponents>;

void ReadCodingUnit(BitReader& bits, const ComponentTables& tables, size_t factor, Predictors& predictors, size_t left,
                    size_t top, BltImage& image) {
  Block luma[4];
  for (size_t i = 0; i < factor * factor; ++i) luma[i] = ReadBlock(bits, tables[0], predictors[0]);
  const Block cb = ReadBlock(bits, tables[1], predictors[1]);
  const Block cr = ReadBlock(bits, tables[2], predictors[2]);

  for (size_t y = 0; y < kSide * factor && top + y < image.height; ++y) {
    for (size_t x = 0; x < kSide * factor && left + x < image.width; ++x) {
      const size_t chroma = y / factor * kSide + x / factor;
      const Block& block = luma[y / kSide * factor + x / kSide];
      image.Row(top + y)[left + x] = ToPixel(block[y % kSide * kSide + x % kSide], cb[chroma], cr[chroma]);
    }
  }
}

bool ReadScan(const Headers& headers, BltImage& image) {
  BitReader bits(headers.scan);
  const ComponentTables tables = *headers.NamedTables();
  Predictors predictors{};
  const size_t side = kSide * headers.lumaFactor, interval = headers.restartInterval.value_or(0);
  for (size_t top = 0, units = 0; top < image.height; top += side) {
    for (size_t left = 0; left < image.width; left += side) {
      ReadCodingUnit(bits, tables, headers.lumaFactor, predictors, left, top, image);
      if (bits.Failed()) return false;
      if (interval != 0 && ++units % interval == 0 && bits.SkipRestartMarker()) predictors = {};
    }
  }
  return true;
}

bool IsPlainJfif(const Headers& headers) {
  constexpr uint8_t kEnd[] = {kMarkerPrefix, kEndOfImage};
  const Bytes scan = headers.scan;
  return headers.jfif && !headers.restartInterval &&
         std::search(scan.begin(), scan.end(), kEnd, std::end(kEnd)) != scan.end();
}

/// Even the flattest block takes two bits, so a short file cannot ask for a huge image.
bool ScanCanFill(const Headers& headers) {
  return size_t{headers.width} * headers.height / (kSide * kSide) <= headers.scan.size() * 4;
}

}  // namespace

[[nodiscard]] EFI_STATUS ConvertJpegToBlt(Bytes file, BltImage& image, JpegProfile profile) {
  const auto headers = ReadHeaders(file);
  if (!headers || !ScanCanFill(*headers)) return EFI_UNSUPPORTED;
  if (profile == JpegProfile::PlainJfif && !IsPlainJfif(*headers)) return EFI_UNSUPPORTED;
  BltImage decoded;
  RETURN_IF_ERROR(decoded.Allocate(headers->width, headers->height));
  if (!ReadScan(*headers, decoded)) return EFI_UNSUPPORTED;
  image = std::move(decoded);
  return EFI_SUCCESS;
}
