#include "engine/core/screen/graphics.h"

#include "platform/images/bmp.h"
#include "platform/images/jpeg.h"
#include "platform/protocol.h"

namespace engine {
namespace {

/// A logo's centre lies at the golden section of the screen's height.
intptr_t LogoTop(intptr_t screenHeight, intptr_t height) { return screenHeight * 382 / 1000 - height / 2; }

constexpr size_t LogoShare(size_t extent) { return extent * 4 / 10; }

ScreenRect WholeOf(Resolution size) {
  return {0, 0, static_cast<intptr_t>(size.width), static_cast<intptr_t>(size.height)};
}

ScreenRect Intersection(const ScreenRect& a, const ScreenRect& b) {
  const intptr_t x = std::max(a.x, b.x), y = std::max(a.y, b.y);
  return {x, y, std::min(a.x + a.width, b.x + b.width) - x, std::min(a.y + a.height, b.y + b.height) - y};
}

ScreenRect Union(const ScreenRect& a, const ScreenRect& b) {
  const intptr_t x = std::min(a.x, b.x), y = std::min(a.y, b.y);
  return {x, y, std::max(a.x + a.width, b.x + b.width) - x, std::max(a.y + a.height, b.y + b.height) - y};
}

ScreenRect Place(Resolution size, Placement placement, intptr_t x, intptr_t y) {
  const Resolution screen = GetScreenResolution();
  const intptr_t width = WholeOf(size).width, height = WholeOf(size).height;
  const intptr_t spareX = WholeOf(screen).width - width, spareY = WholeOf(screen).height - height;
  const auto at = [=](intptr_t left, intptr_t top) { return ScreenRect{left, top, width, height}; };
  const ScreenRect& box = gGraphics.logoBox;
  switch (placement) {
    case Placement::LeftTop: return gGraphics.flags.platformLayout ? at(box.x, box.y) : at(x, y);
    case Placement::CenterTop: return at(spareX / 2, y);
    case Placement::RightTop: return at(spareX - x, y);
    case Placement::RightMiddle: return at(spareX - x, spareY / 2);
    case Placement::RightBottom: return at(spareX - x, spareY - y);
    case Placement::CenterBottom: return at(spareX / 2, spareY - y);
    case Placement::LeftBottom: return at(x, spareY - y);
    case Placement::LeftMiddle: return at(x, spareY / 2);
    case Placement::Center: break;
    default: return at(x, y);
  }
  if (gGraphics.flags.platformLayout) return at(spareX / 2 + box.x, spareY / 2 + box.y);
  const bool small = size.width <= LogoShare(screen.width) && size.height <= LogoShare(screen.height);
  return at(spareX / 2, small ? LogoTop(WholeOf(screen).height, height) : spareY / 2);
}

/// Keeps the picture as it is when memory is out.
void FitLogo(BltImage& image, Resolution screen) {
  const bool tall = image.width * LogoShare(screen.height) < image.height * LogoShare(screen.width);
  const size_t width = tall ? LogoShare(screen.height * image.width) / image.height : LogoShare(screen.width);
  const size_t height = tall ? LogoShare(screen.height) : LogoShare(screen.width * image.height) / image.width;
  BltImage scaled;
  if (EFI_ERROR(scaled.Allocate(width, height))) return;
  ScaleImageBilinear(image, scaled);
  image = std::move(scaled);
}

void Fill(const ScreenRect& area, BltPixel color) {
  if (auto* output = gGraphics.output)
    output->Blt(output, &color, EfiBltVideoFill, 0, 0, area.x, area.y, area.width, area.height, 0);
}

}  // namespace

void ClearGraphicsScreen() { Fill(WholeOf(GetScreenResolution()), {}); }

void FillGraphicsRect(size_t x, size_t y, size_t width, size_t height, BltPixel color) {
  ScreenRect area = WholeOf({width, height});
  area.x = static_cast<intptr_t>(x);
  area.y = static_cast<intptr_t>(y);
  if (gGraphics.quietBoot != QuietBoot::Off) Fill(area, color);
}

EFI_STATUS ReadScreen(const ScreenRect& area, BltImage& image) {
  auto* output = gGraphics.output;
  if (!output) return EFI_UNSUPPORTED;
  RETURN_IF_ERROR(image.Allocate(area.width, area.height));
  return output->Blt(output, image.pixels.data(), EfiBltVideoToBltBuffer, area.x, area.y, 0, 0, area.width, area.height,
                     0);
}

void DrawBltBuffer(const BltImage& image, Placement placement, intptr_t x, intptr_t y) {
  const Resolution size{image.width, image.height};
  const ScreenRect source =
      gGraphics.flags.platformLayout ? Intersection(gGraphics.logoBox, WholeOf(size)) : WholeOf(size);
  const ScreenRect placed = Place(size, placement, x, y);
  const ScreenRect shown =
      Intersection({placed.x, placed.y, source.width, source.height}, WholeOf(GetScreenResolution()));
  if (shown.width <= 0 || shown.height <= 0) return;

  gGraphics.output->Blt(gGraphics.output, const_cast<BltPixel*>(image.pixels.data()), EfiBltBufferToVideo,
                        source.x + shown.x - placed.x, source.y + shown.y - placed.y, shown.x, shown.y, shown.width,
                        shown.height, image.width * sizeof(BltPixel));
  if (gGraphics.recordingLogo) gGraphics.logoRect = Union(gGraphics.logoRect.value_or(shown), shown);
}

void ScaleImageBilinear(const BltImage& source, BltImage& target) {
  constexpr size_t kOne = 256;
  if (target.width == 0 || target.height == 0 || source.pixels.empty()) return;
  const size_t stepX = source.width * kOne / target.width, stepY = source.height * kOne / target.height;
  for (size_t row = 0, y = 0; row < target.height; ++row, y += stepY) {
    const auto upper = source.Row(y / kOne), lower = source.Row(std::min(y / kOne + 1, source.height - 1));
    for (size_t x = 0; BltPixel & out : target.Row(row)) {
      const size_t left = x / kOne, right = std::min(left + 1, source.width - 1);
      const auto mix = [](size_t a, size_t b, size_t position) {
        return a * (kOne - position % kOne) + b * (position % kOne);
      };
      for (const auto channel : {&BltPixel::Blue, &BltPixel::Green, &BltPixel::Red}) {
        out.*channel = mix(mix(upper[left].*channel, upper[right].*channel, x),
                           mix(lower[left].*channel, lower[right].*channel, x), y) >>
                       16;
      }
      x += stepX;
    }
  }
}

EFI_STATUS DrawImage(Bytes file, Placement placement, intptr_t x, intptr_t y, bool mayChangeMode, Resolution* size) {
  if (size) *size = {};
  ResolveGraphicsOutput();
  if (!gGraphics.output) return EFI_UNSUPPORTED;
  BltImage image;
  RETURN_IF_ERROR(IsBmp(file) ? ConvertBmpToBlt(file, image) : ConvertJpegToBlt(file, image));
  if (size) *size = {image.width, image.height};

  const auto fits = [&image] {
    return image.width <= GetScreenResolution().width && image.height <= GetScreenResolution().height;
  };
  if (mayChangeMode && !fits() && !gGraphics.fullScreenLogo) SetNearestGraphicsMode({image.width, image.height});
  const Resolution screen = gGraphics.savedResolution = GetScreenResolution();

  if (gGraphics.recordingLogo && gGraphics.fullScreenLogo) {
    FitLogo(image, screen);
    if (placement == Placement::CenterTop) y = LogoTop(WholeOf(screen).height, static_cast<intptr_t>(image.height));
  } else if (!fits()) {
    return EFI_SUCCESS;
  }
  DrawBltBuffer(image, placement, x, y);
  return EFI_SUCCESS;
}

EFI_STATUS RenderStringToImage(const char16_t* text, BltPixel foreground, BltPixel background, BltImage& image) {
  auto* font = Locate<EFI_HII_FONT_PROTOCOL>();
  if (!font) return EFI_UNSUPPORTED;
  const EFI_FONT_DISPLAY_INFO style{foreground, background};
  PoolPtr<EFI_IMAGE_OUTPUT> page;
  PoolPtr<EFI_HII_ROW_INFO> firstRow;
  size_t rowCount = 0;
  const EFI_STATUS status = font->StringToImage(font, EFI_HII_OUT_FLAG_WRAP, text, &style, Out(page), 0, 0,
                                                Out(firstRow), &rowCount, nullptr);
  const PoolPtr<BltPixel> pixels(page ? page->Image.Bitmap : nullptr);
  RETURN_IF_ERROR(status);
  if (!pixels || !firstRow) return EFI_DEVICE_ERROR;

  RETURN_IF_ERROR(image.Allocate(std::min<size_t>(firstRow->LineWidth, page->Width),
                                 std::min<size_t>(firstRow->LineHeight, page->Height)));
  for (size_t y = 0; y < image.height; ++y)
    std::copy_n(pixels.get() + y * page->Width, image.width, image.Row(y).begin());
  return EFI_SUCCESS;
}

}  // namespace engine
