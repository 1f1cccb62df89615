#pragma once

#include "ui/controls/widget_type.h"
#include "ui/view.h"

namespace frontend {

/// Makes a widget under `parent`, which owns it, and gives its view. Null for a type that has no widget.
ui::CView* CreateWidgetForItem(ui::WidgetType type, ui::CView& parent);

}  // namespace frontend
