// What the keyboard and the pointer become on their way to the views.
#pragma once

#include <cstdint>
#include <optional>

#include "ui/kit/geometry.h"
#include "ui/lifetime.h"

namespace ui {

class CView;

/// What a key means. The numbers are the engine's, which may hand over others too.
enum class Action : uint8_t {
  None = 0,
  Left = 1,
  Right = 2,
  Up = 3,
  Down = 4,
  PageUp = 5,
  PageDown = 6,
  Tab = 7,
  BackTab = 8,
  Activate = 9,
  Plus = 10,
  Minus = 11,
  Backspace = 12,
  Escape = 13,
  Letter = 14,
  Digit = 15,
  Home = 18,
  End = 19,
  Space = 24,
  RefreshLastItem = 25,  ///< No key: a vertical list scrolls to its last item, where Tab enters it next.
};

/// Travels from a view toward the root.
enum class ViewEvent : uint32_t {
  ItemOrderChanged = 3,
  Left = 0x9006,
  Right = 0x9007,
  Up = 0x9008,
  Down = 0x9009,
  KeepFocusInView = 0x900C,
  Tab = 0x900D,
  Collapse = 0x900E,
  Expand = 0x900F,
  PageUp = 0x9010,
  PageDown = 0x9011,
  Home = 0x9012,
  End = 0x9013,
  BackTab = 0x9014,
  FocusEntered = 0x10001,
  FocusLeft = 0x10002,
  PointerEntered = 0x10003,
  PointerLeft = 0x10004,
  DropDownClosed = 0x10009,
};

struct PointerEvent {
  /// From the corner of the view that got the event first; passing it on does not change them.
  int x = 0, y = 0;
  /// What lies under the pointer, or null.
  CView* hit = nullptr;
};

/// One report. At most one of the flags is set.
struct POINTER_STATE {
  int x = 0, y = 0;
  bool primary = false, second = false, doubleClick = false, wheelUp = false, wheelDown = false;
};

class POINTER_DEVICE {
 public:
  /// Nothing when all is as it was.
  virtual std::optional<POINTER_STATE> GetState() = 0;
  /// Called once in each turn of the main loop.
  virtual void Update() {}

 protected:
  ~POINTER_DEVICE() = default;
};

/// Follows the pointer, in screen pixels, while it holds the capture.
class CPointerListener : public Watched {
 public:
  virtual void OnPointerMove(kit::PixelPoint at) = 0;
  /// The capture was taken away in the middle of a drag.
  virtual void OnCaptureLost() = 0;

 protected:
  ~CPointerListener() = default;
};

}  // namespace ui
