// The root of the view tree, with the cursor and the tooltip above every page.
#pragma once

#include "platform/uefi/graphics.h"
#include "ui/tooltip.h"

namespace ui {

enum class CursorShape : uint16_t { Arrow = 0xA00, Hand = 0xA01 };

/// The top of the tree. Pages and dialogs are built under its view; the tooltip and the cursor lie above them.
class CRootElement : public CElement {
 public:
  static constexpr ClassInfo kClass{"CRootElement"};

  /// Sets up the scale, the frame buffer, the screen, the root views and the pointer's dispatch for the graphics mode
  /// in force. The cursor's image is read at once.
  [[nodiscard]] static EFI_STATUS Open(EFI_GRAPHICS_OUTPUT_PROTOCOL& graphics);
  /// Destroys every view.
  static void Close();
  /// Between `Open` and `Close`.
  static CRootElement& GetInstance();

  explicit CRootElement(CView& screenRoot);

  const ClassInfo* GetClassInfo() const override { return &kClass; }
  CTooltip& Tooltip() const { return tooltip_; }

 private:
  CTooltip& tooltip_;
};

void SetCursorShape(CursorShape shape);

}  // namespace ui
