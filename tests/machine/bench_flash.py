import time

from figures import report
from machine import LOADER, image
from test_flash import deliver_on_disk, release


def seconds_between(machine, first, last):
    machine.power_on()
    machine.wait_for_log(first, interval=0.005)
    start = time.monotonic()
    machine.wait_for_log(last, interval=0.005)
    seconds = time.monotonic() - start
    machine.power_off()
    return seconds


def figure_update(machine):
    stick = machine.add_usb(machine.disk({LOADER: image("bare_flash_app")}))
    machine.variables.set_words("Timeout", 0)
    new_machine = machine.flash.read_bytes()
    bare, ours = [], []
    for _ in range(3):
        machine.flash.write_bytes(new_machine)
        bare.append(seconds_between(machine, "bare: start", "bare: end"))
        deliver_on_disk(machine, stick, release())
        ours.append(seconds_between(machine, "flash: checking", "flash: ended with 0"))
    report("Checking and flashing an update, against erasing and programming", min(ours), min(bare), "s", 1.5)
