import re
import time

from advanced_mode import TABS, AdvancedMode
from figures import report
from machine import ROOT

MIB = 1 << 20


def figure_sizes(_):
    for what, name, budget in (("setup.efi", "setup.efi", 3), ("The packed volume, as a capsule", "update.CAP", 4)):
        report(f"{what}, against its budget", (ROOT / "build/out" / name).stat().st_size / MIB, budget, "MiB", 1)


def figure_stack_and_memory(machine):
    def visit(*keys):
        for key in keys:
            machine.press(key)
            time.sleep(1.5)

    machine.add_driver("usage_driver")
    machine.add_usb(machine.disk({}))
    setup = AdvancedMode(machine).enter()
    visit("f7", "f8", "esc", "f6", "esc", "f7", "f3", "esc", "f1", "esc", "f12", "esc", "f10", "esc")
    for tab in TABS:
        setup.open_tab(tab)
    setup.open_tab("Tool")
    visit("ret", "ret", "ret")
    stack, memory = re.findall(r"usage: stack (\d+), memory (\d+)", machine.log)[-1]
    report("Peak stack over the pages, against its budget", int(stack) / 1024, 96, "KiB", 1)
    report("Peak pool over the pages, against its budget", int(memory) / MIB, 96, "MiB", 1)
