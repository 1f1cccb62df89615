/*
 * Builds small view trees on a simulated display and checks the pixels that arrive there. A
 * typical test changes views, lets the harness take a turn and compares gDisplay with known
 * colours or with a second picture that was repainted in full. Damage is collected as dirty
 * rectangles in the CScreen singleton, so a change shows up after a turn and not at once. Further
 * tests check those rectangles, the cost of idle turns, saving and restoring the screen, and the
 * placement of views and images.
 */
#include <gtest/gtest.h>
#include <sanitizer/allocator_interface.h>

#include <random>

#include "tests/host/host.h"
#include "tests/support/ui/ui_harness.h"
#include "ui/frame_buffer.h"
#include "ui/line_decoration.h"
#include "ui/root_element.h"
#include "ui/screen.h"

namespace ui {
namespace {

using host::gDisplay;

// The box is in the parent's coordinates. A colour of 0 gives a view that paints nothing itself
// and serves as a holder for others.
CView& AddBox(CView& parent, kit::PixelRect box, Color color) {
  CView& view = CView::Create(parent);
  view.SetPosition(box.left, box.top);
  view.SetSize(box.Width(), box.Height());
  view.SetBackgroundColor(color);
  return view;
}

// Lists a parent before its children and leaves out the view it was called with. The pointers are
// good until a view is removed, so callers collect them anew.
void Descendants(const CView& view, std::vector<CView*>& all) {
  for (CView& child : view.Children()) {
    all.push_back(&child);
    Descendants(child, all);
  }
}

void ChangeSomething(CView& root, std::mt19937& random) {
  // Yields 0 to limit - 1, so the limit must not be 0. All choices come from the generator passed
  // in, which lets a seed be run again.
  const auto below = [&](int limit) { return static_cast<int>(random() % limit); };
  const auto color = [&] { return static_cast<Color>(random()) | (below(3) == 0 ? kit::kBlack : 0); };
  std::vector<CView*> views;
  Descendants(root, views);
  // Keeping at least 12 views before anything else is changed means that the pick further down has
  // a list to choose from. In the call below, the check for an empty list comes first so that
  // below() is not given 0.
  if (views.size() < 12) {
    AddBox(views.empty() || below(2) ? root : *views[below(views.size())],
           kit::PixelRect::At(below(200) - 40, below(140) - 40, below(160), below(120)), color());
    return;
  }
  CView& view = *views[below(views.size())];
  switch (below(11)) {
    // Positions run from -120 to 279 across and from -100 to 199 down, so views also hang over the
    // edges of the screen or leave it.
    case 0: return view.SetPosition(below(400) - 120, below(300) - 100);
    case 1: return view.SetPosition(below(100), below(100));
    case 2: return view.SetSize(below(200), below(150));
    case 3: return view.SetVisible(below(3) != 0);
    case 4: return view.SetAlpha(below(2) ? 255 : below(256));
    case 5: return view.SetRotation(below(2) ? 0 : below(360));
    case 6: return view.SetClipChildren(below(2));
    case 7: return view.SetBackgroundColor(below(4) ? color() : 0);
    case 8: return below(2) ? view.BringToFront() : view.SendToBack();
    case 9: return view.SetSnapshotMode(below(3) == 0);
    // Takes the whole subtree with it and leaves stale pointers in views, which is why nothing
    // follows the switch.
    default: return view.GetParent()->RemoveChild(view);
  }
}

TEST(Compose, PartlyRepaintedScreenEqualsAFullOne) {
  for (unsigned seed = 0; seed < 8; ++seed) {
    host::UiHarness user({320, 240});
    std::mt19937 random(seed);
    for (int step = 0; step < 250; ++step) {
      // Starting at 0, 1 or 2 gives three, two or one changes before the picture is drawn, so
      // several kinds of damage can fall into one turn.
      for (unsigned i = random() % 3; i < 3; ++i) ChangeSomething(user.Root(), random);
      user.MoveTo({static_cast<int>(random() % 320), static_cast<int>(random() % 240)});
      // No Turn comes between the changes and this copy; MoveTo has drawn them, and the pointer,
      // by repainting just the damaged parts.
      const auto partial = gDisplay.pixels;

      std::vector<CView*> views;
      Descendants(user.Root(), views);
      // Makes each view draw its content again. Together with the erased screen and the
      // invalidated root, this yields a picture that owes nothing to earlier damage tracking.
      for (CView* view : views) view->Invalidate();
      // Nothing of the last picture may show through the new one.
      CScreen::GetInstance().Pixels().Erase(0xFFFF00FF);
      user.Root().InvalidateBounds();
      user.Turn();
      // Stops at the first difference, because later steps build on the same tree. The seed and
      // step are enough to reach it again.
      ASSERT_TRUE(partial == gDisplay.pixels) << "seed " << seed << ", step " << step;
    }
  }
}

TEST(Compose, LeavesNothingOfThePastWhereNoOpaquePageCoversAll) {
  const struct {
    const char* what;
    void (*change)(CView& holder);
  } cases[] = {
      {"as it is", [](CView&) {}},
      {"translucent", [](CView& holder) { holder.SetAlpha(128); }},
      {"rotated", [](CView& holder) { holder.SetRotation(10); }},
      {"empty", [](CView& holder) { holder.SetSize(0, 0); }},
      {"clipped to a corner",
       [](CView& holder) {
         holder.SetClipChildren(true);
         holder.SetSize(100, 100);
       }},
  };
  for (const auto& c : cases) {
    host::UiHarness user({320, 240});
    // The holder is transparent and the page inside it opaque. All cases but the first make the
    // page translucent or change what it covers, so the magenta written below shows wherever the
    // background is not cleared first.
    CView& holder = AddBox(user.Root(), {0, 0, 320, 240}, 0);
    AddBox(holder, {0, 0, 320, 240}, 0xFF102030);
    c.change(holder);
    user.Turn();
    const auto first = gDisplay.pixels;
    CScreen::GetInstance().Pixels().Erase(0xFFFF00FF);
    user.Root().InvalidateBounds();
    user.Turn();
    EXPECT_TRUE(first == gDisplay.pixels) << "a page in a holder " << c.what;
  }
}

// White under two alphas of 128 is 255 * 128 / 255 = 128, then 128 * 128 / 255 = 64, or 0x40. An
// alpha applied twice would give a darker value. The white box begins at 10 + 10 + 10 = 30, so
// pixel 29 stays black.
TEST(Compose, AlphaCountsOnceWithOrWithoutASnapshot) {
  host::UiHarness user;
  CView& outer = AddBox(user.Root(), {10, 10, 110, 110}, 0);
  CView& inner = AddBox(outer, {10, 10, 60, 60}, 0);
  AddBox(inner, {10, 10, 20, 20}, kit::kWhite);
  outer.SetAlpha(128);
  inner.SetAlpha(128);
  for (const bool snapshot : {false, true}) {
    outer.SetSnapshotMode(snapshot);
    inner.SetSnapshotMode(snapshot);
    user.Turn();
    EXPECT_EQ(gDisplay.At(30, 30), 0x404040U);
    EXPECT_EQ(gDisplay.At(29, 29), 0U);
  }
}

TEST(Compose, BlurBehindDoesNotAccumulate) {
  host::UiHarness user({320, 240});
  AddBox(user.Root(), {0, 0, 100, 240}, kit::kWhite);
  CView& glass = AddBox(user.Root(), {200, 0, 220, 20}, 0);
  glass.SetBlurBehind(true);
  user.Turn();
  // The point is five pixels to the right of the white box and outside the glass, so it gets its
  // light from the blur. Moving the pointer redraws part of the screen; if blurred pixels were
  // blurred again, this value would change.
  const uint32_t edge = gDisplay.At(105, 200);
  EXPECT_NE(edge, 0U);
  user.MoveTo({250, 50});
  EXPECT_EQ(gDisplay.At(105, 200), edge);
  user.Root().RemoveChild(glass);
  user.Turn();
  EXPECT_EQ(gDisplay.At(105, 200), 0U);

  // A glass that its turned, clipping parent hides blurs nothing, however often that parent is redrawn.
  CView& clip = AddBox(user.Root(), {90, 50, 140, 100}, 0xFF203040);
  clip.SetClipChildren(true);
  clip.SetRotation(10);
  // The glass begins at x = 60 in a parent 50 wide, so clipping hides all of it. The white pixel
  // checked at the end lies just left of the parent and would darken if a blur ran anyway.
  AddBox(clip, {60, 10, 90, 40}, 0).SetBlurBehind(true);
  for (const Color color : {0xFF203041, 0xFF203042}) {
    clip.SetBackgroundColor(color);
    user.Turn();
  }
  const auto partial = gDisplay.pixels;
  user.Root().InvalidateBounds();
  user.Turn();
  EXPECT_TRUE(partial == gDisplay.pixels);
  EXPECT_EQ(gDisplay.At(80, 75), 0xFFFFFFU);
}

TEST(Compose, ColorMatrixFiltersTheCacheAlsoWhereOnlyPartIsRedrawn) {
  host::UiHarness user;
  CView& view = AddBox(user.Root(), {10, 10, 110, 60}, 0);
  view.SetPreserveContent(true);  // Keeps the pixels written here.
  const std::span<uint32_t> pixels = view.GetPixelBuffer();
  // The view is 100 pixels wide, so the index modulo 100 is the column: the left half gets one
  // colour and the right half the other.
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = i % 100 < 50 ? 0xFF204080 : 0xFF802040;

  constexpr kit::ColorMatrix kIdentity{1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};
  constexpr kit::ColorMatrix kSwapRedAndBlue{0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0};
  // The rows make red, green, blue and alpha, with an offset in the fifth column. Red becomes 255
  // and alpha one half, so 0x204080 over black shows as 0x802040. Half of 255 is 127.5, which is
  // why red may differ by 1 below.
  constexpr kit::ColorMatrix kRedFullHalfAlpha{0, 0, 0, 0, 255, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0.5F, 0};
  const struct {
    const char* what;
    const kit::ColorMatrix* matrix;
    uint32_t left, right;
  } cases[] = {
      {"none", nullptr, 0x204080, 0x802040},
      {"identity", &kIdentity, 0x204080, 0x802040},
      {"swap", &kSwapRedAndBlue, 0x804020, 0x402080},
      {"offset and alpha", &kRedFullHalfAlpha, 0x802040, 0x801020},
  };
  for (const auto& c : cases) {
    // The cases share one view, so a matrix has to be applied to the unfiltered pixels; otherwise
    // each case would filter the result of the last.
    view.SetColorMatrix(c.matrix);
    user.Turn();
    EXPECT_NEAR(gDisplay.At(20, 20) >> 16, c.left >> 16, 1) << c.what;
    EXPECT_EQ(gDisplay.At(20, 20) & 0xFFFF, c.left & 0xFFFF) << c.what;
    // Something passes over the right half, which is then composed alone.
    CView& passing = AddBox(user.Root(), {90, 15, 95, 20}, kit::kWhite);
    user.Turn();
    user.Root().RemoveChild(passing);
    user.Turn();
    EXPECT_NEAR(gDisplay.At(92, 17) >> 16, c.right >> 16, 1) << c.what;
    EXPECT_EQ(gDisplay.At(92, 17) & 0xFFFF, c.right & 0xFFFF) << c.what;
  }
}

TEST(Compose, LinesGlowFromTheirEnds) {
  host::UiHarness user({320, 240});
  enum Light { Dark, Mid, Bright };
  using Style = CLineDecoration::Style;
  const struct {
    Style style;
    Light left, middle, right;
  } cases[] = {
      {Style::Band, Bright, Bright, Bright},
      {Style::RightGlow, Dark, Mid, Bright},
      {Style::LeftGlow, Bright, Mid, Dark},
      {Style::CenterGlow, Dark, Bright, Dark},
  };
  // Sorts a pixel by its green byte into above 0xC0, below 0x30 and the rest, so the test does not
  // depend on the exact curve of the glow.
  const auto light = [](int x, int y) {
    const uint32_t green = gDisplay.At(x, y) >> 8 & 0xFF;
    return green > 0xC0 ? Bright : green < 0x30 ? Dark : Mid;
  };
  for (const auto& c : cases) {
    CView& holder = AddBox(user.Root(), {20, 20, 120, 30}, 0);
    CView& line = Make<CLineDecoration>(holder, c.style).GetView();
    line.SetForegroundColor(kit::kWhite);
    line.SetSize(100, 10);
    user.Turn();
    EXPECT_EQ(light(21, 25), c.left) << static_cast<int>(c.style);
    EXPECT_EQ(light(70, 25), c.middle) << static_cast<int>(c.style);
    EXPECT_EQ(light(118, 25), c.right) << static_cast<int>(c.style);
    user.Root().RemoveChild(holder);
  }

  CView& holder = AddBox(user.Root(), {20, 20, 120, 30}, 0);
  // Both lines are vertical and share the holder. The second has no width and must draw nothing,
  // so column 118 stays dark beside the one-pixel hairline at 119.
  for (const auto& [style, width] : {std::pair(Style::EdgeHairline, 100), std::pair(Style::RightGlow, 0)}) {
    CView& line = Make<CLineDecoration>(holder, style, true).GetView();
    line.SetForegroundColor(kit::kWhite);
    line.SetSize(width, 10);
  }
  user.Turn();
  EXPECT_EQ(light(118, 25), Dark);
  EXPECT_EQ(light(119, 25), Bright) << "a vertical hairline at the right edge";
}

TEST(Screen, DirtyRectanglesNeverOverlap) {
  host::UiHarness user;
  user.Turn();
  CScreen& screen = CScreen::GetInstance();
  const auto dirty = [&] { return std::vector(screen.DirtyRects().begin(), screen.DirtyRects().end()); };
  // This area ends at x = 0, off the screen, and is dropped. The next two touch at x = 10 without
  // overlapping and stay separate, which makes two.
  screen.InvalidateArea({-50, 0, 0, 10});
  screen.InvalidateArea({0, 20, 10, 30});
  screen.InvalidateArea({10, 20, 20, 30});
  EXPECT_EQ(dirty().size(), 2U);
  screen.InvalidateArea({0, 0, 40, 10});
  // Overlaps the strip above, and their union {0, 0, 40, 25} now overlaps the two lower boxes as
  // well. Merging must go on until nothing overlaps, which ends in {0, 0, 40, 30}.
  screen.InvalidateArea({30, 5, 40, 25});
  EXPECT_EQ(dirty(), (std::vector<kit::PixelRect>{{0, 0, 40, 30}}));
  // These 40 boxes do not touch each other. So many separate areas are given up in favour of the
  // whole screen.
  for (int i = 0; i < 40; ++i) screen.InvalidateArea(kit::PixelRect::At(i * 10, 100, 5, 5));
  EXPECT_EQ(dirty(), std::vector{screen.Bounds()});
}

TEST(Screen, IdleTurnsCostNothingAndTheCursorLittle) {
  host::UiHarness user;
  AddBox(user.Root(), {0, 0, 1024, 768}, 0xFF102030);
  user.Wait(200);
  const size_t flushed = gDisplay.pixelsFlushed;
  // The hooks are plain function pointers and cannot capture, so the counter has to be static.
  static int allocations = 0;
  __sanitizer_install_malloc_and_free_hooks([](const volatile void*, size_t) { ++allocations; },
                                            [](const volatile void*) {});
  for (int turn = 0; turn < 100; ++turn) user.Turn();
  EXPECT_EQ(allocations, 0);
  EXPECT_EQ(gDisplay.pixelsFlushed, flushed);
  user.MoveTo({100, 100});
  // One move may flush at most a hundredth of the screen, 7864 pixels, which rules out a full
  // repaint.
  EXPECT_LE(gDisplay.pixelsFlushed - flushed, 1024U * 768 / 100);
}

TEST(Screen, RestoresNoMoreThanWasSaved) {
  host::UiHarness user({320, 240});
  AddBox(user.Root(), {0, 0, 320, 240}, 0xFF102030);
  user.Turn();
  CFrameBuffer::GetInstance().SaveScreen();
  // The screen is saved at 320 by 240 and restored in a larger mode. Pixel (319, 239) is the last
  // one saved, and its right neighbour must stay black.
  gDisplay.SetModes({{800, 600}});
  CFrameBuffer::GetInstance().RestoreScreen();
  EXPECT_EQ(gDisplay.At(319, 239), 0x102030U);
  EXPECT_EQ(gDisplay.At(320, 239), 0U);
}

TEST(View, PlacesItselfByAlignmentOriginAndClip) {
  host::UiHarness user;
  CView& parent = AddBox(user.Root(), {100, 100, 201, 200}, 0);
  CView& child = AddBox(parent, {0, 0, 50, 20}, 0);
  child.SetHorizontalAlign(Align::Center);
  // The parent is 201 - 100 = 101 wide, so the child stands at (101 - 50) / 2 = 25. Widening the
  // parent to 150 moves it to 50 without another call on the child.
  EXPECT_EQ(child.GetX(), 25);
  parent.SetWidth(150);
  EXPECT_EQ(child.GetX(), 50);

  // The parent's other children are now placed from this child. With it at (50, 30), the follower
  // at (5, 5) lands on (155, 135), and its old place at (155, 105) must be cleared.
  parent.SetContentOrigin(&child);
  CView& follower = AddBox(parent, {5, 5, 15, 15}, kit::kWhite);
  user.Turn();
  child.SetY(30);
  user.Turn();
  EXPECT_EQ(gDisplay.At(155, 135), 0xFFFFFFU);
  EXPECT_EQ(gDisplay.At(155, 105), 0U);

  parent.SetClipChildren(true);
  follower.SetKeepInsideClip(true);
  // From 155 a width of 120 would end at 275, past the parent's right edge at 250, so the follower
  // is moved back inside.
  follower.SetWidth(120);
  EXPECT_EQ(follower.GetBounds().right, 250);
}

TEST(View, AnImageKeepsItsShapeWhereTold) {
  // A 40 by 40 picture in a box 10 high is 10 wide if it keeps its shape. In a box of 30 it then
  // covers 0 to 10, 10 to 20 or 20 to 30, while None stretches it over all 30.
  const struct {
    Align shape;
    int box;
    int left;
    int right;
  } cases[] = {
      {Align::None, 30, 0, 30}, {Align::Start, 30, 0, 10},  {Align::Center, 30, 10, 20},
      {Align::End, 30, 20, 30}, {Align::Center, 10, 0, 10},
  };
  // What lies behind shows beside an opaque picture.
  constexpr Color kBehind = 0xFF0000FF;
  for (const auto& c : cases) {
    host::UiHarness user;
    const kit::Bitmap square = kit::Bitmap::Allocate(40, 40, true);
    square.Erase(kit::kWhite);
    AddBox(user.Root(), kit::PixelRect::At(90, 90, 60, 30), kBehind);
    CView& view = AddBox(user.Root(), kit::PixelRect::At(100, 100, c.box, 10), 0);
    view.SetImageKeepsShape(c.shape);
    view.SetImage(square);
    view.SetImageVisible(true);
    user.Turn();
    std::string row;
    for (int x = 100; x < 100 + c.box; ++x) {
      const uint32_t pixel = gDisplay.At(x, 105);
      // Any other colour, such as a blended edge, becomes "?" and fails the comparison.
      row += pixel == 0xFFFFFFU ? '#' : pixel == (kBehind & 0xFFFFFFU) ? '.' : '?';
    }
    const std::string wanted =
        std::string(c.left, '.') + std::string(c.right - c.left, '#') + std::string(c.box - c.right, '.');
    EXPECT_EQ(row, wanted) << static_cast<int>(c.shape) << " in " << c.box;
  }
}

}  // namespace
}  // namespace ui
