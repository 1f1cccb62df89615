import re

from advanced_mode import TABS, AdvancedMode
from figures import report
from machine import ROOT, Dialog

MIB = 1 << 20


def figure_sizes(_):
    for what, name, budget in (("setup.efi", "setup.efi", 3), ("The packed volume, as a capsule", "update.CAP", 4)):
        report(f"{what}, against its budget", (ROOT / "build/out" / name).stat().st_size / MIB, budget, "MiB", 1)


BOX = Dialog(200, 229, 850, 640)
# Each key of the walk, and the text that shows once it has taken effect, in a box or anywhere. Escape closes what the
# key before it opened.
WALK = [("f7", "Boot Priority", None), ("f8", "Boot Menu", BOX), ("esc",), ("f6", "Optimize All", None), ("esc",),
        ("f7", "Hardware Monitor", None), ("f3", "Setup Tree Map", None), ("esc",), ("f1", "General Help", BOX),
        ("esc",), ("f12", "Please select the USB flash drive", BOX), ("esc",), ("f10", "Save & reset", BOX), ("esc",)]


def figure_stack_and_memory(machine):
    machine.add_driver("usage_driver")
    machine.add_usb(machine.disk({}))
    setup = AdvancedMode(machine).enter()
    for key, *shown in WALK:
        machine.press(key)
        if shown:
            machine.wait_for_text(*shown)
            opened = shown
        else:
            machine.wait_until(lambda: not machine.shows(*opened), f"{opened[0]!r} to close", interval=0.5)
    for tab in TABS:
        setup.open_tab(tab)
    setup.open_tab("Tool")
    setup.open("BIOS Update Utility")
    machine.wait_for_text("update method")
    setup.press("ret", "ret")  # The storage devices, and on with them to their files.
    machine.wait_for_text("Folder")
    stack, memory = re.findall(r"usage: stack (\d+), memory (\d+)", machine.log)[-1]
    report("Peak stack over the pages, against its budget", int(stack) / 1024, 96, "KiB", 1)
    report("Peak pool over the pages, against its budget", int(memory) / MIB, 96, "MiB", 1)
