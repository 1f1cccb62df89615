// What the containers share in moving the focus among their items.
#pragma once

#include "ui/containers/scroll_view.h"

namespace ui {

/// Tab, or Tab with shift.
bool IsTab(ViewEvent event);
/// Left, up and Tab with shift go backward; right, down and Tab go forward.
std::optional<Direction> DirectionOf(ViewEvent event);

/// The nearest focusable view beyond the container's active child. Without an active child, the first of `items`.
/// With `resume`, a container among them gives the view that had the focus in it last (`CView::FindFocusable`).
CView* FindNeighbor(const CView& container, const CView& items, Direction way, bool resume = true);

/// Focuses the neighbour among the container's own children; with `wrap`, past the end, the first. False without one.
/// The focus comes into sight in the list that holds it, as the arrows bring it.
bool FocusNeighbor(const CView& container, Direction way, bool wrap, bool resume = true);

/// Moves the focus to the page's next Tab stop in that direction, round past the end. Each control is a stop, and so
/// is each list or panel that keeps the arrows to itself, as one: Tab goes back to where the focus was in it. Pages
/// and flows only group their controls for the eye, unless one is marked `OneTabStop`. The focus comes into sight.
/// False without any stop.
bool FocusTabStop(const CView& page, Direction way);

/// Slides a list back to its start when its first item lies before the viewport's.
void ScrollToStart(CScrollView& scroll, const CView& items, Axes axis, int margin);

/// Undoes the raising of a view and of the containers around it.
void RestoreItemOrder(CView& view);

}  // namespace ui
