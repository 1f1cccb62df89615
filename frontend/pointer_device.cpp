#include "frontend/pointer_device.h"

#include "frontend/on_screen_keyboard.h"
#include "ui/application.h"

namespace frontend {

CPointerDevice::CPointerDevice(POINTER_PROTOCOL& protocol, const ui::kit::PixelRect& screen) : protocol_(protocol) {
  protocol_.SetRange(&protocol_, screen.left, screen.top, screen.right, screen.bottom);
  protocol_.SetMode(&protocol_, PointerMode::Graphics);
  SetActivity(PointerActivity::Normal);
  last_ = Read();
  ui::App().pointerDevice = this;
}

CPointerDevice::~CPointerDevice() {
  ui::App().pointerDevice = nullptr;
  protocol_.Stop(&protocol_);
}

CPointerDevice::Report CPointerDevice::Read() {
  Report report;
  int32_t wheel = 0;
  protocol_.Update(&protocol_);
  protocol_.GetPosition(&protocol_, &report.x, &report.y, &wheel);
  protocol_.GetButtonState(&protocol_, &report.button);
  return report;
}

std::optional<ui::POINTER_STATE> CPointerDevice::GetState() {
  Report report = Read();
  if (OnScreenKeyboardClaimsPoint(report.x, report.y)) report.button = PointerButton::None;
  if (std::exchange(last_, report) == report) return std::nullopt;
  return ui::POINTER_STATE{.x = report.x,
                           .y = report.y,
                           .primary = report.button == PointerButton::Primary,
                           .second = report.button == PointerButton::Second,
                           .doubleClick = report.button == PointerButton::DoubleClick,
                           .wheelUp = report.button == PointerButton::WheelUp,
                           .wheelDown = report.button == PointerButton::WheelDown};
}

void CPointerDevice::Release() {
  protocol_.Hide(&protocol_);
  protocol_.Stop(&protocol_);
}

void CPointerDevice::Reclaim() {
  protocol_.SetMode(&protocol_, PointerMode::Graphics);
  protocol_.Start(&protocol_);
}

}  // namespace frontend
