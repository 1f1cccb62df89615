#include "ui/root_element.h"

#include "platform/debug.h"
#include "ui/application.h"
#include "ui/frame_buffer.h"
#include "ui/motion/timer.h"
#include "ui/scale.h"
#include "ui/screen.h"

namespace ui {
namespace {

CRootElement* instance = nullptr;

CView& InitCursorElement(CView& screenRoot) {
  constexpr int kSize = 32;
  CView& cursor = Make<CElement>(screenRoot).GetView();
  cursor.SetSize(kSize, kSize);
  cursor.SetPosition(screenRoot.GetWidth() / 2, screenRoot.GetHeight() / 2);
  return cursor;
}

}  // namespace

CRootElement::CRootElement(CView& screenRoot) : CElement(screenRoot), tooltip_(Make<CTooltip>(screenRoot)) {
  GetView().SetSize(screenRoot.GetWidth(), screenRoot.GetHeight());
}

EFI_STATUS CRootElement::Open(EFI_GRAPHICS_OUTPUT_PROTOCOL& graphics) {
  Close();
  CFrameBuffer& display = CFrameBuffer::GetInstance();
  display.Attach(&graphics);
  const kit::PixelRect mode = display.Bounds();
  UiScaleX = static_cast<float>(mode.Width()) / kDesignWidth;
  UiScaleY = static_cast<float>(mode.Height()) / kDesignHeight;

  const Ref screenRoot = CView::CreateDetached();
  screenRoot->SetSize(mode.Width(), mode.Height());
  CScreen& screen = CScreen::GetInstance();
  if (!screen.Attach(*screenRoot)) return EFI_OUT_OF_RESOURCES;
  screenRoot->AddRef();  // Until `Close`.

  instance = &Make<CRootElement>(*screenRoot);
  screen.tooltipView = &instance->Tooltip().GetView();
  screen.cursorView = &InitCursorElement(*screenRoot);
  SetCursorShape(CursorShape::Arrow);
  App().MouseDispatcher().SetRoot(&instance->GetView());
  CTimerService::GetInstance().SkipMissedTicks();
  return EFI_SUCCESS;
}

void CRootElement::Close() {
  if (!std::exchange(instance, nullptr)) return;
  App().FocusChain().Clear(false);
  CView* screenRoot = CScreen::GetInstance().RootView();
  CScreen::GetInstance().Detach();
  screenRoot->Release();
  CFrameBuffer::GetInstance().Attach(nullptr);
}

CRootElement& CRootElement::GetInstance() {
  ASSERT(instance);
  return *instance;
}

void SetCursorShape(CursorShape shape) {
  if (CView* cursor = CScreen::GetInstance().cursorView) cursor->ShowImage({static_cast<uint16_t>(shape)});
}

}  // namespace ui
