import random
import time
from contextlib import closing

from figures import report
from internet_update import InternetUpdate
from machine import LOADER, image
from update_server import UpdateServer


def seconds_between(machine, start, end):
    machine.wait_for_log(start, interval=0.005)
    began = time.monotonic()
    machine.wait_for_log(end, interval=0.005)
    return time.monotonic() - began


def figure_download(machine):
    with closing(UpdateServer(machine.folder / "server")) as server:
        server.plug_in(machine)
        update = InternetUpdate(machine)
        took = {}
        for megabytes in (4, 16):
            server.publish(5221, random.randbytes(megabytes << 20))
            update.start()
            update.connect("DHCP")
            update.download()
            took[megabytes] = seconds_between(machine, "Download_File", "ReceiveFile fin, Status = Success")
            machine.power_off()

        (server.www / "bare").write_bytes(random.randbytes(16 << 20))
        machine.add_usb(machine.disk({LOADER: image("bare_download_app")}))
        machine.power_on()
        bare = seconds_between(machine, "bare: start", "bare: end")

    report("download of 16 MiB with its progress box / bare TCP4 loop", took[16], bare, "s", 1.5)
    report("download of 16 MiB / of 4 MiB", took[16], took[4], "s", 5)
