#include "board/keyboard/painter.h"

#include "platform/firmware_file.h"
#include "platform/images/bmp.h"

namespace board {
namespace {

constexpr EFI_GUID kKeyFacesFile = "3C9D51A7-0E64-4B82-A5F3-7D18C6E2940B"_guid;
constexpr size_t kFaceSize = 32, kFacesPerRow = 16;

constexpr BltPixel Rgb(uint32_t rgb) {
  return {static_cast<uint8_t>(rgb), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb >> 16), UINT8_MAX};
}
constexpr BltPixel kGround = Rgb(0x0B1220), kLetterKey = Rgb(0x25334B), kFunctionKey = Rgb(0x19243A),
                   kLitKey = Rgb(0x0E7F96);

/// How many pixels a rounded corner takes from each of its rows.
constexpr size_t kCornerCuts[] = {2, 1};

void Whiten(uint8_t& channel, uint8_t amount) { channel += (UINT8_MAX - channel) * amount / UINT8_MAX; }

}  // namespace

EFI_STATUS KeyPainter::Begin(const KeyLayout& layout) {
  if (faces_.pixels.empty()) RETURN_IF_ERROR(ConvertBmpToBlt(FindFirmwareSection(kKeyFacesFile), faces_));
  RETURN_IF_ERROR(picture_.Allocate(layout.width, layout.height));
  std::fill(picture_.pixels.begin(), picture_.pixels.end(), kGround);
  return EFI_SUCCESS;
}

void KeyPainter::DrawKey(const SoftKey& key, bool shifted, bool lit) {
  const bool types = key.face < static_cast<char16_t>(KeyFace::Backspace);
  const BltPixel color = lit ? kLitKey : (types ? kLetterKey : kFunctionKey);
  for (size_t y = 0; y < key.height; ++y) {
    const size_t fromEdge = std::min(y, key.height - 1 - y);
    const size_t cut = fromEdge < std::size(kCornerCuts) ? kCornerCuts[fromEdge] : 0;
    std::fill_n(&picture_.Row(key.y + y)[key.x + cut], key.width - 2 * cut, color);
  }
  DrawFace(key, key.Face(shifted));
}

void KeyPainter::DrawFace(const SoftKey& key, char16_t face) {
  const size_t cell = face - u' ';
  const size_t left = cell % kFacesPerRow * kFaceSize, top = cell / kFacesPerRow * kFaceSize;
  if (left + kFaceSize > faces_.width || top + kFaceSize > faces_.height) return;
  for (size_t y = 0; y < kFaceSize; ++y) {
    const std::span row =
        picture_.Row(key.y + (key.height - kFaceSize) / 2 + y).subspan(key.x + (key.width - kFaceSize) / 2);
    for (size_t x = 0; x < kFaceSize; ++x) {
      const uint8_t coverage = faces_.Row(top + y)[left + x].Green;
      for (uint8_t* channel : {&row[x].Red, &row[x].Green, &row[x].Blue}) Whiten(*channel, coverage);
    }
  }
}

}  // namespace board
