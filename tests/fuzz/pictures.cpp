#include "platform/images/bmp.h"
#include "platform/images/jpeg.h"
#include "tests/fuzz/target.h"
#include "ui/images/decoder.h"

FUZZ_TARGET(bmp) {
  BltImage image;
  ConvertBmpToBlt(input, image);
}

FUZZ_TARGET(jpeg) {
  for (const JpegProfile profile : {JpegProfile::Any, JpegProfile::PlainJfif}) {
    BltImage image;
    ConvertJpegToBlt(input, image, profile);
  }
}

FUZZ_TARGET(png) { ui::DecodeImage(input); }
