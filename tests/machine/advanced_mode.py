"""Advanced Mode on the machine, at 1024 x 768, as a user at the keyboard or the pointer finds the way in it."""

import re
from difflib import SequenceMatcher

from machine import PATIENCE, middle, plain, slowdown

TABS = ["My Favorites", "Main", "Tuning", "Advanced", "Monitor", "Boot", "Tool", "Exit"]
TAB_STRIP = (0, 84, 820, 110)
UNDERLINE_Y = 108  # Of the open tab's name.
PAGE = (0, 112, 820, 578)  # Without the clock and the readings, which never stand still.
ACCENT = (0x1C, 0xEC, 0xFE)
GAP = 40  # At least this much lies between a row's prompt and its value.
SMALLEST_ROW = 16
ROW_SLACK = 6  # The middles of the words of one row lie this near each other.
ROW_HALF = 14  # Of a row of one line, around its prompt's middle.
VALUES_LEFT, ROWS_RIGHT = 400, 812  # Only a row's prompt lies left of this, only the scroll bar right of that.
WAY_BACK = (0, PAGE[1], PAGE[2], 150)  # The page's path, above its rows, leads back.


OCR_SLIPS = [("rn", "m"), ("0", "o"), ("1", "l"), ("i", "l"), ("|", "l"), ("5", "s"), ("6", "g"), ("8", "b")]


def alike(read, wanted, whole=False):
    """Whether the prompt read starts with the words wanted, or with `whole` is them. OCR may slip on a letter of a long
    word, but "USB" is not "CPU" and "SATA6G_1" is not "SATA6G_2". A whole prompt may be followed by the reading of a
    number beside it, but by no word."""

    def plain(word):
        for slip, meant in OCR_SLIPS:
            word = word.replace(slip, meant)
        return word

    def same(seen, word):
        if len(word) <= 3 or re.search(r"\d", word):
            return plain(seen) == plain(word)
        seen, word = plain(seen), plain(word)
        return abs(len(seen) - len(word)) <= 1 and SequenceMatcher(None, seen, word).ratio() >= 0.75

    said, words = read.lower().strip(" >\n").split(), wanted.lower().split()
    rest = said[len(words) :]
    return (
        len(said) >= len(words)
        and all(same(seen, word) for seen, word in zip(said, words))
        and not (whole and any(re.search("[a-z]{2}", word) for word in rest))
    )


def values_in(words):
    """The first word of each row's value: one that follows a gap in the row. Scattered words are each a line of their
    own to OCR, so a row is the words whose middles are level."""
    rows = {}
    for _, box, _ in words:
        level = middle(box)[1]
        row = next((at for at in rows if abs(at - level) <= ROW_SLACK), level)
        rows.setdefault(row, []).append(box)
    found = []
    for boxes in rows.values():
        boxes.sort()
        found += [after for before, after in zip(boxes, boxes[1:]) if after[0] - before[2] >= GAP][:1]
    return sorted(found, key=lambda box: box[1])


class AdvancedMode:
    def __init__(self, machine):
        self.machine = machine
        self._tabs = {}
        self._value_x = None  # Where values begin: a field with no words, or one digit, gives no place of its own.

    def enter(self):
        """Powers on and presses DEL."""
        self.machine.enter_setup()
        return self.reach()

    def reach(self):
        """A new machine starts on the dashboard."""
        self.machine.wait_until(lambda: self.machine.screenshot().getpixel((4, 764)) != (0, 0, 0), "the first page")
        self.machine.settle(0.2, TAB_STRIP)  # Where the tabs are, and the dashboard, whose fans turn, stands still.
        if not self.tab():
            # A key is dropped while the dashboard is busy, so F7 is pressed again if it had no effect for a while; not
            # sooner, as it also leads back.
            self.machine.wait_until(lambda: self.focus_band() or self.machine.press("f7"), "Advanced Mode",
                                    interval=slowdown(3))
        self.machine.wait_until(self.focus_band, "Advanced Mode")
        return self

    def tab_places(self):
        """The middle of each tab's name, read once Advanced Mode shows them all; none on another page."""
        if not self._tabs:
            words = self.machine.words(TAB_STRIP)
            places = {name: self.machine.places_of(name, words=words) for name in TABS}
            if all(places.values()):
                self._tabs = {name: middle(found[0]) for name, found in places.items()}
        return self._tabs

    def tab(self):
        """The open tab, whose name is underlined."""
        screen = self.machine.screenshot()
        return next((name for name, (x, _) in self.tab_places().items() if screen.getpixel((x, UNDERLINE_Y)) == ACCENT), None)

    def click_tab(self, name):
        self.click(*self.tab_places()[name])
        self.machine.settle(0.25, TAB_STRIP)  # The underline moves to the tab.

    def value_place(self, prompt=None):
        """The middle of the value of the row with this prompt, or of the focused row: the first word after the gap that
        follows the prompt, or for a field without such a word, the column where the page's values begin."""
        if prompt:
            place = self.machine.place_of(prompt, PAGE)
            assert place, f"no row {prompt}"
            top, bottom = place[1] - ROW_HALF, place[1] + ROW_HALF
        else:
            top, bottom = self.machine.wait_until(self.focus_band, "a focused row")
        if values := values_in(self.machine.words((0, top, PAGE[2], bottom + 1))):
            return middle(values[0])
        if not self._value_x:
            lefts = [box[0] for box in values_in(self.machine.words(PAGE))]
            assert lefts, f"no value in the row {prompt or 'that has the focus'}, nor on its page"
            self._value_x = min(lefts) + GAP // 2
        return self._value_x, (top + bottom) // 2

    def click_value(self, prompt=None):
        self.click(*self.value_place(prompt))

    def prompt_place(self, prompt=None):
        """The middle of the first word of the focused row's prompt, or of the row with this prompt."""
        if prompt:
            place = self.machine.place_of(prompt, PAGE)
            assert place, f"no row {prompt}"
            return place
        top, bottom = self.machine.wait_until(self.focus_band, "a focused row")
        words = [box for word, box, _ in self.machine.words((0, top, VALUES_LEFT, bottom + 1)) if plain(word)]
        assert words, "no prompt in the focused row"
        return middle(min(words))

    def click_prompt(self, prompt=None):
        self.click(*self.prompt_place(prompt))

    def click_way_back(self):
        words = [box for word, box, _ in self.machine.words(WAY_BACK) if plain(word)]
        assert words, "no path above the page"
        self.click(*middle(min(words)))

    def focused_values(self):
        """The part of the focused row right of its prompt, where its controls are."""
        top, bottom = self.machine.wait_until(self.focus_band, "a focused row")
        return VALUES_LEFT, top + 1, ROWS_RIGHT, bottom

    def row_shapes(self):
        """The shapes of the focused row's controls, such as a switch or the entries of an ordered list, from the top."""
        return self.machine.shapes(self.focused_values())

    def click_switch_on(self):
        """Clicks the focused row's switch, the one shape in its row, on its left half, where it says "On"."""
        shapes = self.row_shapes()
        assert len(shapes) == 1, "no switch in the focused row"
        left, top, right, bottom = shapes[0]
        self.click((3 * left + right) // 4, (top + bottom) // 2)

    def click_picker(self, label=None, spin=0):
        """Clicks the button with this label of the picker open in the focused row, such as "Set", or a spin button
        above a field, the first by default: the spin buttons come first, from the top left, and their arrows read as
        anything."""
        buttons = self.machine.labels(self.focused_values())
        shape = next((shape for said, shape in buttons if plain(said) == plain(label)), None) if label else buttons[spin][1]
        assert shape, f"no button {label} in the picker"
        self.click(*middle(shape))

    def type_on_screen(self, text, field=None):
        """Clicks the focused row's box, or a field at this place, and the keys of the keyboard that comes up with it,
        where they first show, as briskly as a hand does: the same key twice in a row makes a double click."""
        self.click(*(field or self.value_place()))
        keys = self.machine.keys_for(text)
        self.machine.screenshot(f"keyboard-for-{text}")
        for key in text + "\n":
            self.machine.click(*keys[key], pause=0.05)

    def click_label(self, text, box):
        """Clicks the button with this label in a part of the screen, such as a box that opened over the page."""
        self.click(*self.machine.label_place(text, box))

    def click_option(self, text):
        """In the list that the focused row's value opened, below the row, or above it near the foot of the page."""
        top, bottom = self.focus_band()
        places = self.machine.places_of(text, PAGE)
        below = sorted((box for box in places if box[1] > bottom), key=lambda box: box[1])
        above = sorted((box for box in places if box[3] < top), key=lambda box: -box[3])
        assert below or above, f"no option {text}"
        self.click(*middle((below or above)[0]))

    def focus_band(self):
        """The top and bottom of the row that has the focus."""
        screen = self.machine.still_picture()  # Not a band that is still growing.
        lit = [y for y in range(PAGE[1], PAGE[3]) if screen.getpixel((1, y)) == ACCENT]
        return (lit[0], lit[-1]) if lit and lit[-1] - lit[0] >= SMALLEST_ROW else None

    def focus_middle(self):
        """The middle of the focused row, once the page shows one: a click or a tab may still be drawing it."""
        return sum(self.machine.wait_until(self.focus_band, "a focused row")) // 2

    def focused(self):
        top, bottom = self.machine.wait_until(self.focus_band, "a focused row")
        return self.machine.read_screen((20, top, 500, bottom))

    def focused_still(self):
        """The focused row's text once two readings in a row agree: a starved machine may draw the band of a row some
        time before its text."""
        last = None

        def agreed():
            nonlocal last
            before, last = last, self.focused()
            return [last] if last == before else None  # A row that OCR reads as nothing counts too.

        return self.machine.wait_until(agreed, "the focused row to stand still")[0]

    def change(self, act, seconds=PATIENCE, quiet=0.25):
        """Acts, and waits until the page has changed and stands still again."""
        self.machine.change(act, PAGE, seconds, quiet)

    def press(self, *keys):
        for key in keys:
            self.change(lambda: self.machine.press(key))

    def click(self, x, y):
        self.change(lambda: self.machine.click(x, y, pause=0.1))

    def open_tab(self, name):
        while (current := self.tab()) != name:
            self.machine.press("right" if TABS.index(current) < TABS.index(name) else "left")
            self.machine.wait_until(lambda: self.tab() not in (current, None), "the next tab")
        self.machine.wait_until(self.focus_band, "the tab's page")
        self.machine.settle(0.25, PAGE)

    def focus(self, prompt, key="down", wheel=None):
        """Steps by the key or the wheel until the focused row has this prompt. Each step waits until the focus has left
        the row that it was on, not just for the page to change: a busy machine may scroll the page in one frame and
        move the focus a while later."""

        def step():
            if wheel:
                self.machine.button(True, wheel)
                self.machine.button(False, wheel)
            else:
                self.machine.press(key)

        while not alike(seen := self.focused_still(), prompt):
            step()
            self.machine.wait_until(lambda: self.focused() != seen, f"the focus to leave {seen.strip()!r}")

    def open(self, prompt, key="down"):
        self.focus(prompt, key)
        self.press("ret")
