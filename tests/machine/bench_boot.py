import time

import rom
from figures import report
from machine import LOADER, image


def seconds_to_loader(machine):
    machine.power_off()
    start = time.monotonic()
    machine.power_on()
    machine.wait_for_log("image payload_app", interval=0.01)
    return time.monotonic() - start


def figure_power_on_to_loader(machine):
    def best_after_first_boot():
        machine.variables.set_words("Timeout", 0)
        times = [seconds_to_loader(machine) for _ in range(4)]
        machine.power_off()
        return min(times[1:])

    machine.add_usb(machine.disk({LOADER: image("payload_app")}))
    machine.add_usb_device("usb-tablet")
    ours = best_after_first_boot()
    stock = b"".join((rom.PLATFORM / name).read_bytes() for name in ("OVMF_VARS_4M.fd", "OVMF_CODE_4M.fd"))
    machine.flash.write_bytes(stock.rjust(16 << 20, b"\xff"))
    report("Power-on to the loader, against the stock platform", ours, best_after_first_boot(), "s", 1.15)
