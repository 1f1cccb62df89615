#include "platform/images/bmp.h"
#include "platform/images/jpeg.h"
#include "tests/fuzz/target.h"
#include "ui/images/decoder.h"

FUZZ_TARGET(bmp) {
  BltImage image;
  // The target looks for faults in the decoding; any status is an answer.
  (void)ConvertBmpToBlt(input, image);
}

FUZZ_TARGET(jpeg) {
  for (const JpegProfile profile : {JpegProfile::Any, JpegProfile::PlainJfif}) {
    BltImage image;
    (void)ConvertJpegToBlt(input, image, profile);
  }
}

FUZZ_TARGET(png) { ui::DecodeImage(input); }
