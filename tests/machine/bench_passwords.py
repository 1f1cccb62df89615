from figures import report
from machine import LOADER, image


def figure_password_check(machine):
    machine.add_usb(machine.disk({LOADER: image("password_check_app")}))
    machine.variables.set_words("Timeout", 0)
    machine.power_on()
    found = machine.wait_for_log(r"password check: (\d+) us \(admitted\), sha-256 of 1 MiB: (\d+) us")
    report("One check of a setup password, against the SHA-256 of 1 MiB", int(found[1]) / 1000, int(found[2]) / 1000,
           "ms", 4.0)
