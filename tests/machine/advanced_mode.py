"""Advanced Mode on the machine, at 1024 x 768, as a user at the keyboard or the pointer finds the way in it."""

from difflib import SequenceMatcher

TABS = ["My Favorites", "Main", "Tuning", "Advanced", "Monitor", "Boot", "Tool", "Exit"]
TAB_X = dict(zip(TABS, (68, 163, 237, 328, 424, 501, 564, 624)))
TAB_STRIP = (0, 84, 820, 110)
PAGE = (0, 112, 820, 578)  # Without the clock and the readings, which never stand still.
ACCENT = (0x1C, 0xEC, 0xFE)
VALUE_X = 600


def alike(read, wanted):
    return SequenceMatcher(None, read.lower().strip(" >\n")[: len(wanted)], wanted.lower()).ratio() > 0.85


class AdvancedMode:
    def __init__(self, machine):
        self.machine = machine

    def enter(self):
        """Powers on and presses DEL."""
        self.machine.power_on()
        self.machine.press_until("delete", lambda: "setup: entered" in self.machine.log)
        return self.reach()

    def reach(self):
        """A new machine starts on the dashboard."""
        self.machine.wait_until(lambda: self.machine.screenshot().getpixel((4, 764)) != (0, 0, 0), "the first page")
        self.machine.settle(0.2, TAB_STRIP)  # Where the tabs are, and the dashboard, whose fans turn, stands still.
        if not self.tab():
            self.machine.press("f7")
        self.machine.wait_until(self.focus_band, "Advanced Mode")
        return self

    def tab(self):
        screen = self.machine.screenshot()
        return next((name for name, x in TAB_X.items() if screen.getpixel((x, 108)) == ACCENT), None)

    def focus_band(self):
        """The top and bottom of the row that has the focus."""
        screen = self.machine.screenshot()
        lit = [y for y in range(PAGE[1], PAGE[3]) if screen.getpixel((1, y)) == ACCENT]
        return (lit[0], lit[-1]) if lit else None

    def focus_middle(self):
        return sum(self.focus_band()) // 2

    def focused(self):
        top, bottom = self.machine.wait_until(self.focus_band, "a focused row")
        return self.machine.read_screen((20, top, 500, bottom))

    def change(self, act, seconds=20, quiet=0.25):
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
        def turn():
            self.machine.button(True, wheel)
            self.machine.button(False, wheel)

        while not alike(self.focused(), prompt):
            self.change(turn) if wheel else self.press(key)

    def open(self, prompt, key="down"):
        self.focus(prompt, key)
        self.press("ret")
