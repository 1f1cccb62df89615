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

DRIVES = {"NORV SSD S300": 500_107_862_016, "NORV Archive HD2": 2_000_398_934_016}
OUT_OF_THE_WAY = (1023, 767)


def equip(machine):
    files = {LOADER: image("payload_app")}
    machine.add_usb_device("usb-tablet")
    for port, (model, size) in enumerate(DRIVES.items()):
        os.truncate(machine.add_sata(machine.disk(files), port, model).path, size)  # Sparse.
    machine.add_usb(machine.disk(files))


def take_pictures(machine, folder):
    def save(name):
        machine.point_at(*OUT_OF_THE_WAY)
        time.sleep(1)
        machine.screenshot().save(folder / f"{name}.png", optimize=True)

    machine.power_on()
    machine.press_until("delete", lambda: "setup: entered" in machine.log)
    machine.wait_for_text("Boot Priority")

    machine.press("f6")
    machine.wait_for_text("Optimize All")
    machine.click(805, 560)
    machine.drag((583, 355), (632, 380))
    save("fans")
    machine.click(409, 560)
    machine.press("esc")
    machine.wait_for_text("Boot Priority")
    time.sleep(int(os.environ.get("HISTORY_SECONDS", 240)))  # For the graph of the temperature.
    save("dashboard")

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
