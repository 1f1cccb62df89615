import random
import statistics
import time
from contextlib import closing

from figures import report
from internet_update import InternetUpdate, switch_network
from machine import LOADER, image
from update_server import UpdateServer

# One download over the emulated network varies by half from run to run, so each figure is the median of a few.
SAMPLES = 3


def seconds_between(machine, start, end, failure=None):
    """From the line `start` to `end`; a line `failure` in place of `start` ends the figure with what it says."""
    began = machine.wait_for_log(f"{start}|{failure}" if failure else start, interval=0.005)
    assert began[0] == start, began[0]
    began = time.monotonic()
    machine.wait_for_log(end, interval=0.005)
    return time.monotonic() - began


def bare_seconds(machine, server, new_machine):
    """The bare loop boots from its stick at once, on a machine that has never started the flash utility, and takes the
    file through the network stack, which a new machine leaves off."""
    (server.www / "bare").write_bytes(random.randbytes(16 << 20))
    machine.add_usb(machine.disk({LOADER: image("bare_download_app")}))
    runs = []
    for _ in range(SAMPLES):
        machine.flash.write_bytes(new_machine)
        switch_network(machine.variables, True)
        machine.variables.set_words("Timeout", 0)
        machine.power_on()
        runs.append(seconds_between(machine, "bare: start", "bare: end", failure="bare: failed, .*"))
        machine.power_off()
    return statistics.median(runs)


def download_seconds(machine, server, update, megabytes):
    server.publish(5221, random.randbytes(megabytes << 20))
    update.start()
    update.connect("DHCP")
    update.download()
    took = seconds_between(machine, "Download_File", "ReceiveFile fin, Status = Success")
    machine.power_off()
    return took


def figure_download(machine):
    new_machine = machine.flash.read_bytes()
    with closing(UpdateServer(machine.folder / "server")) as server:
        server.plug_in(machine)
        update = InternetUpdate(machine)
        took = {size: [] for size in (4, 16)}
        for _ in range(SAMPLES):
            for megabytes, seconds in took.items():
                seconds.append(download_seconds(machine, server, update, megabytes))
        took = {size: statistics.median(seconds) for size, seconds in took.items()}
        bare = bare_seconds(machine, server, new_machine)

    report("download of 16 MiB with its progress box / bare TCP4 loop", took[16], bare, "s", 1.5)
    report("download of 16 MiB / of 4 MiB", took[16], took[4], "s", 5)
