"""How quickly setup answers, against the platform's own text setup in the same QEMU."""

import statistics
import time

import rom
from advanced_mode import PAGE, AdvancedMode
from figures import report
from machine import PATIENCE, slowdown

PROGRESS_BAR = (0, 574, 300, 600)  # The start of the platform's, at 800 x 600, which grows while it waits for a key.


def answer_time(machine, key, box=None, quiet=1.0):
    """Seconds from a key to the first look at which the screen is as it then stays."""
    look = lambda: machine.screenshot().crop(box).tobytes()  # noqa: E731
    last, start, changed = look(), time.monotonic(), None
    machine.press(key)
    while changed is None or time.monotonic() - changed < quiet:
        assert changed is not None or time.monotonic() - start < slowdown(PATIENCE), f"no answer to {key}"
        if (now := look()) != last:
            last, changed = now, time.monotonic()
    return changed - start


def median_time(machine, there, back, box=None):
    times = []
    for _ in range(5):
        times.append(answer_time(machine, there, box))
        answer_time(machine, back, box)
    return statistics.median(times)


def time_ours(machine):
    machine.variables.set_words("Timeout", 0xFFFF)
    machine.power_on()
    machine.wait_for_text("Please press DEL")
    start = time.monotonic()
    machine.press("delete")
    machine.wait_until(lambda: machine.screenshot().getpixel((4, 764)) != (0, 0, 0), "the first page", interval=0)
    entry = time.monotonic() - start

    setup = AdvancedMode(machine).reach()
    setup.open_tab("Advanced")
    return entry, median_time(machine, "down", "up", PAGE), median_time(machine, "ret", "esc", PAGE)


def time_platform(machine):
    machine.flash.write_bytes(b"".join((rom.PLATFORM / f"OVMF_{part}_4M.fd").read_bytes() for part in ("VARS", "CODE")))
    machine.options += ["-boot", "menu=on,splash-time=60000"]
    machine.power_on()
    machine.wait_until(lambda: machine.screenshot().crop(PROGRESS_BAR).getbbox(), "the platform to wait for a key")
    above_progress_bar = (0, 0, 800, 400)
    entry = answer_time(machine, "esc", above_progress_bar, quiet=3)
    move = median_time(machine, "down", "up")
    answer_time(machine, "down")
    return entry, move, median_time(machine, "ret", "esc")


def figure_answer_times(machine):
    ours = time_ours(machine)
    machine.power_off()
    names = ("DEL to the first whole frame", "a focus move", "opening a sub-page")
    for name, measured, baseline in zip(names, ours, time_platform(machine)):
        report(f"Setup: {name}, against the platform's own", measured, baseline, "s", 1)
