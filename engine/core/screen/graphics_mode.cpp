#include "engine/core/screen/graphics.h"
#include "platform/algorithm.h"
#include "platform/device_path.h"
#include "platform/protocol.h"

namespace engine {
namespace {

struct Mode {
  uint32_t number;
  Resolution size;
};

/// The last mode first, so that it wins a tie.
std::vector<Mode> ModesOf(EFI_GRAPHICS_OUTPUT_PROTOCOL& output) {
  std::vector<Mode> modes;
  for (uint32_t number = output.Mode->MaxMode; number-- > 0;) {
    PoolPtr<EFI_GRAPHICS_OUTPUT_MODE_INFORMATION> info;
    size_t size = 0;
    const EFI_STATUS status = output.QueryMode(&output, number, &size, Out(info));
    if (!EFI_ERROR(status) && size != 0)
      modes.push_back({number, {info->HorizontalResolution, info->VerticalResolution}});
  }
  return modes;
}

EFI_HANDLE FirstDisplay() {
  const HandleList outputs = HandlesWith(EFI_GRAPHICS_OUTPUT_PROTOCOL::kGuid);
  const EFI_HANDLE* display =
      FindIf(outputs, [](EFI_HANDLE handle) { return IsInstalledOn(handle, EFI_DEVICE_PATH_PROTOCOL::kGuid); });
  return display ? *display : nullptr;
}

std::optional<Resolution> NativeResolution(const EFI_EDID_ACTIVE_PROTOCOL* edid) {
  constexpr size_t kBaseBlockSize = 128, kFeatures = 24, kFirstTiming = 54;
  constexpr uint8_t kPreferredIsNative = 0x02;
  if (!edid || edid->SizeOfEdid < kBaseBlockSize || !(edid->Edid[kFeatures] & kPreferredIsNative)) return std::nullopt;
  const auto extent = [timing = edid->Edid + kFirstTiming](size_t at) {
    return timing[at] + (timing[at + 2] >> 4) * size_t{256};
  };
  const Resolution native{extent(2), extent(5)};
  return native.width != 0 && native.height != 0 ? std::optional(native) : std::nullopt;
}

const Mode* BestBootMode(const std::vector<Mode>& modes, const std::optional<Resolution>& native) {
  if (native) {
    if (const Mode* exact = FindBy(modes, &Mode::size, *native)) return exact;
    const auto sameShape = [&](const Mode& mode) {
      return native->width * mode.size.height == native->height * mode.size.width;
    };
    if (const Mode* alike = FindIf(modes, sameShape)) return alike;
  }
  return FindBy(modes, &Mode::size, Resolution{1024, 768});
}

}  // namespace

void ResolveGraphicsOutput() { gGraphics.output = FirstDisplay() ? Locate<EFI_GRAPHICS_OUTPUT_PROTOCOL>() : nullptr; }

Resolution GetScreenResolution() {
  const auto* info = gGraphics.output ? gGraphics.output->Mode->Info : nullptr;
  return info ? Resolution{info->HorizontalResolution, info->VerticalResolution} : Resolution{};
}

void SetNearestGraphicsMode(Resolution wanted) {
  if (!gGraphics.output) return;
  const auto distance = [wanted](const Mode& mode) {
    const auto apart = [](size_t a, size_t b) { return std::max(a, b) - std::min(a, b); };
    return apart(mode.size.width, wanted.width) + apart(mode.size.height, wanted.height);
  };
  const std::vector<Mode> modes = ModesOf(*gGraphics.output);
  const auto nearest = std::min_element(modes.begin(), modes.end(),
                                        [&](const Mode& a, const Mode& b) { return distance(a) < distance(b); });
  gGraphics.output->SetMode(gGraphics.output, nearest == modes.end() ? 0 : nearest->number);
}

void SelectBootGraphicsMode() {
  EFI_HANDLE display = FirstDisplay();
  if (!display) return;
  const auto* edid = ProtocolOn<EFI_EDID_ACTIVE_PROTOCOL>(display);
  if (edid && kEngineSetup.ReadAs<ENGINE_SETUP>().value_or(ENGINE_SETUP{}).Quiet != QuietBoot::FullScreenLogo)
    return ClearGraphicsScreen();

  auto* output = ProtocolOn<EFI_GRAPHICS_OUTPUT_PROTOCOL>(display);
  const std::vector<Mode> modes = ModesOf(*output);
  if (const Mode* best = BestBootMode(modes, NativeResolution(edid))) {
    if (best->number != output->Mode->Mode) output->SetMode(output, best->number);
    ClearGraphicsScreen();
  }
}

}  // namespace engine
