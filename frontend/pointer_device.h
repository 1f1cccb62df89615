// The platform's pointer, as the toolkit wants it.
#pragma once

#include "platform/contracts/pointer.h"
#include "ui/input.h"

namespace frontend {

/// Has the pointer for as long as it lives.
class CPointerDevice final : public ui::POINTER_DEVICE {
 public:
  CPointerDevice(POINTER_PROTOCOL& protocol, const ui::kit::PixelRect& screen);
  CPointerDevice(const CPointerDevice&) = delete;
  ~CPointerDevice();

  std::optional<ui::POINTER_STATE> GetState() override;
  void Update() override { protocol_.OnTurn(&protocol_); }

  /// Around the time in which another program has the screen.
  void Release();
  void Reclaim();

  void SetActivity(PointerActivity activity) { protocol_.SetActivity(&protocol_, activity); }
  bool IsBusy() const { return protocol_.IsBusy(&protocol_); }

 private:
  struct Report {
    int32_t x = 0, y = 0;
    PointerButton button = PointerButton::None;

    bool operator==(const Report&) const = default;
  };

  Report Read();

  POINTER_PROTOCOL& protocol_;
  Report last_;
};

}  // namespace frontend
