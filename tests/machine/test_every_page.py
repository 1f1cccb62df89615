"""Every tab and every page of the board, twice over, by the keyboard alone and by the pointer alone."""

from contextlib import contextmanager
from functools import partial

import advanced_mode
from advanced_mode import AdvancedMode
from test_advanced_mode import DIALOG, save_and_reset

PROMPTS = (0, 112, 500, 578)  # The part of a page that the readings of the Monitor tab leave still.

# Each page by its tab and the links to it, with a setting that the walk changes there and the key that changes it.
PAGES = [
    ("My Favorites", [], None),
    ("Main", [], None),
    ("Main", ["Security"], None),
    ("Tuning", [], ("Power Saving Mode", "kp_add")),
    ("Tuning", ["DRAM Timing Control"], None),
    ("Advanced", [], ("Firmware TPM", "kp_add")),
    ("Advanced", ["CPU Configuration"], ("C-States", "kp_subtract")),
    ("Advanced", ["SATA Configuration"], ("S.M.A.R.T. Self Test", "kp_subtract")),
    ("Advanced", ["USB Configuration"], ("XHCI Hand-off", "kp_subtract")),
    ("Advanced", ["Onboard Devices Configuration"], ("HD Audio Controller", "kp_subtract")),
    ("Advanced", ["Power Management"], ("Power On by Keyboard", "kp_add")),
    ("Advanced", ["Network Stack Configuration"], None),
    ("Advanced", ["Driver Health"], None),
    ("Monitor", [], None),
    ("Monitor", ["CPU Fan"], None),
    ("Monitor", ["Chassis Fan"], None),
    ("Boot", [], None),
    ("Boot", ["CSM (Compatibility Support Module)"], None),
    ("Boot", ["Secure Boot"], None),
    ("Boot", ["Delete Boot Option"], None),
    ("Tool", [], None),
    ("Tool", ["System Information"], None),
    ("Exit", [], None),
]
CHANGED = [setting[0] for _, _, setting in PAGES if setting]
alike = partial(advanced_mode.alike, whole=True)  # A walk knows each prompt whole.


@contextmanager
def watching(tab):
    """Keys are dropped while setup is busy, so each waits for its effect, which the readings must not fake."""
    page, advanced_mode.PAGE = advanced_mode.PAGE, PROMPTS if tab == "Monitor" else advanced_mode.PAGE
    try:
        yield
    finally:
        advanced_mode.PAGE = page


def focus_row(setup, prompt):
    """From the top of the page down to the row."""
    if not alike(setup.focused(), prompt):
        setup.machine.press("home")
        setup.machine.settle(0.25, advanced_mode.PAGE)
    while not alike(setup.focused(), prompt):
        setup.press("down")


def log_of_changes(machine):
    return machine.variables.get("BiosEventLog").decode("utf-16-le")


def walk_by_keyboard(setup, change):
    for tab, links, setting in PAGES:
        with watching(tab):
            visit_by_keyboard(setup, tab, links, setting, change)


def visit_by_keyboard(setup, tab, links, setting, change):
    setup.open_tab(tab)
    for link in links:
        focus_row(setup, link)
        setup.press("ret")
    for key in ("end", "home"):  # Some pages have a single row, which these leave where it is.
        setup.machine.press(key)
        setup.machine.settle(0.25)
    # A box in between empties and refills what can take the focus.
    setup.machine.press("f1")
    setup.machine.wait_for_text("General Help", DIALOG)
    setup.machine.press("esc")
    setup.machine.wait_until(lambda: not setup.machine.shows("General Help", DIALOG), "the box to close")
    if change and setting:
        prompt, key = setting
        focus_row(setup, prompt)
        setup.press(key)
    for _ in links:
        setup.press("esc")


def test_every_page_by_keyboard_alone(machine):
    setup = AdvancedMode(machine).enter()
    walk_by_keyboard(setup, change=False)
    walk_by_keyboard(setup, change=True)
    machine.press("f10")
    machine.wait_for_text("Save configuration and reset", DIALOG)
    machine.screenshot("every-page-keyboard")
    save_and_reset(machine, lambda: machine.press("ret"))
    log = log_of_changes(machine)
    assert [prompt for prompt in CHANGED if f"{prompt} [" not in log] == []


def wheel_to(setup, prompt):
    """The wheel moves the focus up until it stops, then down, until it reaches the row."""
    for wheel in ("wheel-up", "wheel-down"):
        while not alike(setup.focused(), prompt):
            before = setup.focus_band()
            setup.machine.button(True, wheel)
            setup.machine.button(False, wheel)
            setup.machine.settle(0.25, (0, 112, 820, 578))
            if setup.focus_band() == before:
                break
        else:
            return
    raise AssertionError(f"no row {prompt}")


def open_by_pointer(setup, link):
    wheel_to(setup, link)
    setup.click_prompt()


# A page opens on its first setting, which the pointer changes to Disabled.
POINTER_SETTINGS = {"CPU Configuration": "Virtualization", "Onboard Devices Configuration": "HD Audio Controller"}


def test_every_page_by_pointer_alone(machine):
    machine.add_usb_device("usb-tablet")
    setup = AdvancedMode(machine).enter()
    for walk in range(2):
        for tab, links, _ in PAGES:
            if setup.tab() != tab:
                setup.click_tab(tab)
            assert setup.tab() == tab
            for link in links:
                open_by_pointer(setup, link)
            if walk == 1 and links and links[-1] in POINTER_SETTINGS:
                setup.click_value()
                setup.click_option("Disabled")
                assert alike(setup.focused(), POINTER_SETTINGS[links[-1]]), "the row keeps the focus"
            for _ in links:
                setup.click_way_back()
    assert setup.tab() == "Exit"  # The walk ends there, on its first row.
    setup.click_prompt()
    save_and_reset(machine, lambda: machine.click_label("Ok", DIALOG))
    log = log_of_changes(machine)
    assert [prompt for prompt in POINTER_SETTINGS.values() if f"{prompt} [Enabled]->[Disabled]" not in log] == []
