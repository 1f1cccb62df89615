import os
from pathlib import Path

from figures import report
from machine import LOADER, image
from test_flash import deliver_on_disk, release


def processor_seconds(machine):
    """What QEMU has used so far. Firmware never idles here, and this does not count what else the host is doing."""
    user, system = Path(f"/proc/{machine.process.pid}/stat").read_text().split()[13:15]
    return (int(user) + int(system)) / os.sysconf("SC_CLK_TCK")


def seconds_between(machine, first, last):
    machine.power_on()
    machine.wait_for_log(first, interval=0.02)
    start = processor_seconds(machine)
    machine.wait_for_log(last, interval=0.02)
    seconds = processor_seconds(machine) - start
    machine.power_off()
    return seconds


def figure_update(machine):
    stick = machine.add_usb(machine.disk({LOADER: image("bare_flash_app")}))
    machine.variables.set_words("Timeout", 0)
    new_machine = machine.flash.read_bytes()
    bare, ours = [], []
    for _ in range(2):
        machine.flash.write_bytes(new_machine)
        bare.append(seconds_between(machine, "bare: start", "bare: end"))
        deliver_on_disk(machine, stick, release())
        ours.append(seconds_between(machine, "flash: checking", "flash: ended with 0"))
    report("Checking and flashing an update, against erasing and programming", min(ours), min(bare), "s", 1.5)
