"""Takes the pictures of the documents.

usage: screenshots.py FOLDER
"""

import os
import sys
import tempfile
import time
from pathlib import Path

from advanced_mode import AdvancedMode
from machine import LOADER, Machine, image
from test_dashboard import FAN_SLIDER, graph_point

DRIVES = {"NORV SSD S300": 500_107_862_016, "NORV Archive HD2": 2_000_398_934_016}
OUT_OF_THE_WAY = (1023, 767)
ARROW = 20  # The cursor is drawn within this many pixels right of and below the place pointed at.


def equip(machine):
    files = {LOADER: image("payload_app")}
    machine.add_usb_device("usb-tablet")
    for port, (model, size) in enumerate(DRIVES.items()):
        os.truncate(machine.add_sata(machine.disk(files), port, model).path, size)  # Sparse.
    machine.add_usb(machine.disk(files))


def mode_place(machine, mode):
    """Of a fan mode below the curve; the page's text above it names them too."""
    return machine.wait_until(lambda: machine.place_of(mode, FAN_SLIDER), f"the fan mode {mode}")


def take_pictures(machine, folder):
    def save(name, pointed=None):
        """`pointed` is where the pointer is, from where the cursor has to have gone before the picture is taken."""
        if pointed:
            arrow = (*pointed, pointed[0] + ARROW, pointed[1] + ARROW)
            drawn = machine.screenshot().crop(arrow).tobytes()
            machine.point_at(*OUT_OF_THE_WAY)
            machine.wait_until(lambda: machine.screenshot().crop(arrow).tobytes() != drawn, "the cursor to go")
        machine.still_picture().save(folder / f"{name}.png", optimize=True)

    machine.enter_setup()
    machine.wait_for_text("Boot Priority")

    machine.press("f6")
    machine.wait_for_text("Optimize All")
    manual, standard = (mode_place(machine, mode) for mode in ("Manual", "Standard"))
    machine.click(*manual)
    moved = graph_point(machine, 55, 45)
    machine.drag(graph_point(machine, 45, 55), moved)  # The middle point, below the default curve.
    save("fans", moved)
    machine.click(*standard)
    machine.press("esc")
    machine.wait_for_text("Boot Priority")
    time.sleep(int(os.environ.get("HISTORY_SECONDS", 240)))  # Not a wait for an effect: the graph of the temperature.
    save("dashboard", standard)

    machine.press("f7")
    setup = AdvancedMode(machine)
    machine.wait_until(setup.focus_band, "Advanced Mode")
    setup.open_tab("Tuning")
    save("advanced_mode")


def main(folder):
    Path(folder).mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as scratch:
        machine = Machine(Path(scratch))
        try:
            equip(machine)
            take_pictures(machine, Path(folder))
        finally:
            machine.power_off()


if __name__ == "__main__":
    main(*sys.argv[1:])
