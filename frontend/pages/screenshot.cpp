#include "frontend/pages/screenshot.h"

#include "engine/core/strings.h"
#include "frontend/dialogs/dialog.h"
#include "frontend/dialogs/message_box.h"
#include "frontend/volumes/volume_list.h"
#include "platform/images/bmp.h"
#include "platform/print.h"
#include "ui/screen.h"

namespace frontend {
namespace {

constexpr PAGE_WIDGET_RECORD kDriveDialog[] = {
    OptionList(DialogKey::List).OnActivate([](ITEM_NODE&, ui::ControlEvent& event) {
      AnswerPopup(ui::NumberOf(event.value));
    }),
    kCancelButton,
};

constexpr auto kDriveDialogStyles = Styles(Style(DialogKey::List, Set(Prop::Y, kDialogTop), Height(276)));

/// A whole file of 32 bits a pixel; empty when memory is out.
Buffer EncodeScreenshotBmp(const ui::kit::Bitmap& screen) {
  const uint32_t pixelBytes = screen.Pixels().size_bytes();
  auto file = Buffer::Allocate(sizeof(BMP_HEADER) + pixelBytes);
  if (!file) return {};

  WriteAt(*file, 0,
          BMP_HEADER{.FileSize = static_cast<uint32_t>(file->size()),
                     .PixelOffset = sizeof(BMP_HEADER),
                     .InfoSize = sizeof(BMP_HEADER) - BMP_HEADER::kFileHeaderSize,
                     .Width = static_cast<uint32_t>(screen.Width()),
                     .Height = static_cast<uint32_t>(screen.Height()),
                     .Planes = 1,
                     .BitsPerPixel = 32,
                     .ImageSize = pixelBytes});
  MutableBytes rest = MutableBytes(*file).subspan(sizeof(BMP_HEADER));
  for (int y = screen.Height() - 1; y >= 0; --y) rest = rest.subspan(CopyBytes(rest, BytesIn(screen.Row(y))));
  return std::move(*file);
}

const Volume* AskForDrive(const VOLUME_LIST& list) {
  const ItemRef dialog =
      BuildDialog(DialogSize::Tall, engine::Text(Str::SelectUsbDrive), kDriveDialog, kDriveDialogStyles);
  SetItemData(ItemAt(*dialog, DialogKey::List), ui::OptionSet{NamesWithSize(list.usbVolumes)});
  const auto chosen = RunPopup(*dialog);
  return chosen && *chosen < list.usbVolumes.size() ? &list.usbVolumes[*chosen] : nullptr;
}

std::u16string PictureName(const Volume& drive) {
  constexpr int kFirstYear = 2000;
  EFI_TIME now{.Year = kFirstYear};
  gRT->GetTime(&now, nullptr);
  return Format(u"%s%02d%02d%02d%02d%02d%02d.BMP", drive.name, now.Year - kFirstYear, now.Month, now.Day, now.Hour,
                now.Minute, now.Second);
}

void Report(SaveResult result, std::u16string_view path) {
  switch (result) {
    case SaveResult::Saved:
      ShowMessageBoxText(engine::Text(Str::CaptureSucceeded), Format(u"%s %s", engine::Text(Str::ImageSavedIn), path));
      break;
    case SaveResult::NotCreated: ShowMessageBox(Str::CaptureFailed, Str::NtfsNotSupported); break;
    case SaveResult::NotWritten: ShowMessageBox(Str::CaptureFailed, Str::UsbDriveFull); break;
    case SaveResult::WriteProtected: ShowMessageBox(Str::CaptureFailed, Str::UsbDriveWriteProtected); break;
    case SaveResult::Gone: ShowMessageBox(Str::CaptureFailed, Str::UsbDriveGone); break;
    case SaveResult::Unnamed:
      ShowMessageBoxText(engine::Text(Str::CaptureSucceeded),
                         Format(engine::Text(Str::SavedUnderSuccessor), std::u16string(path) + kSuccessorSuffix));
      break;
  }
}

}  // namespace

void TakeScreenshot() {
  static bool underWay = false;
  if (underWay) return;
  const ScopedValue once(underWay, true);

  const VOLUME_LIST list = BuildVolumeList();
  if (list.usbVolumes.empty()) {
    ShowMessageBox(Str::CaptureFailed, Str::PlugInUsbDrive);
    return;
  }

  const Buffer picture = EncodeScreenshotBmp(ui::CScreen::GetInstance().Pixels());
  if (picture.empty()) return Report(SaveResult::NotWritten, {});
  if (const Volume* drive = AskForDrive(list)) {
    const std::u16string path = PictureName(*drive);
    Report(SaveVolumeFile(list, path, picture), path);
  }
}

}  // namespace frontend
