"""The main pages at 1024 x 768 and the galleries of controls look as their reference pictures do."""

import subprocess

from PIL import Image

from advanced_mode import TABS, AdvancedMode
from machine import ROOT
from pictures import masked, mismatch
from screenshots import OUT_OF_THE_WAY, equip

CLOCK = (15, 40, 200, 78)  # With the date.
POINTER = (1008, 752, 1023, 767)  # Out of the way, but for the tip of the arrow.
# The readings of the board's sensors, which move as the case warms and the fans turn.
MONITOR_PANEL = [(853, 172, 1020, 192), (853, 220, 1020, 240), (853, 268, 1020, 288), (853, 366, 1020, 386),
                 (853, 414, 1020, 434), (853, 510, 1020, 530), (853, 558, 1020, 578)]
ADVANCED_MODE = [CLOCK, POINTER, *MONITOR_PANEL]
LIVE_VOLTAGES = (454, 116, 504, 578)  # Beside the voltages that are set.
MASKS = {
    "dashboard": [CLOCK, POINTER, (328, 115, 532, 205), (552, 114, 712, 142), (552, 172, 712, 202), (40, 505, 90, 660),
                  (100, 515, 260, 550), (100, 620, 260, 660)],  # The temperatures, the voltage, the fans and their speeds.
    "fans": [POINTER],
    "tab-my-favorites": [*ADVANCED_MODE, LIVE_VOLTAGES],
    "tab-main": [*ADVANCED_MODE, (518, 418, 690, 480)],  # The system date and time.
    "tab-tuning": [*ADVANCED_MODE, LIVE_VOLTAGES],
    "tab-monitor": [*ADVANCED_MODE, (518, 120, 775, 416)],
}


def still_page(machine, masks):
    """The screen once two looks in a row, a moment apart, agree outside the masks."""
    last = None

    def repeated():
        nonlocal last
        before, last = last, machine.screenshot()
        return before is not None and masked(before, masks).tobytes() == masked(last, masks).tobytes()

    machine.wait_until(repeated, "the page to stand still", interval=0.3)
    return last


def test_the_main_pages_look_as_they_did(machine):
    equip(machine)
    machine.enter_setup()  # The long countdown shows as the POST delay on the Boot tab and in My Favorites.
    machine.wait_for_text("Boot Priority")
    machine.point_at(*OUT_OF_THE_WAY)
    mismatches = []

    def compare(name):
        masks = MASKS.get(name, ADVANCED_MODE)
        mismatches.append(mismatch(still_page(machine, masks), name, masks))

    compare("dashboard")
    machine.press("f6")
    machine.wait_for_text("Optimize All")
    compare("fans")
    machine.press("esc")
    machine.wait_for_text("Boot Priority")
    machine.press("f7")
    setup = AdvancedMode(machine)
    machine.wait_until(setup.focus_band, "Advanced Mode")
    for tab in TABS:
        setup.open_tab(tab)
        compare(f"tab-{tab.lower().replace(' ', '-')}")
    assert [found for found in mismatches if found] == []


def test_the_galleries_look_as_they_did():
    subprocess.run([ROOT / "build/host/controls_tests", "--gtest_filter=Gallery.*"], check=True, capture_output=True)
    shown = {name: Image.open(ROOT / f"build/host/screens/{name}.png") for name in ("gallery", "gallery_more")}
    assert [found for name, picture in shown.items() if (found := mismatch(picture, name))] == []
