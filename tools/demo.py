"""The demo machine of scripts/run."""

import argparse
import hashlib
import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
from pathlib import Path

import disks
import rom
from qemu import Qemu
from update_server import UpdateServer

OUT = Path("build/out")
HOME = Path("build/demo")
VARIABLES = slice(rom.PLATFORM_AT, rom.PLATFORM_AT + (rom.PLATFORM / "OVMF_VARS_4M.fd").stat().st_size)
FIRST_VNC_PORT = 5900

GRUB_MENU = """
menuentry "UEFI Firmware Settings" { fwsetup }
menuentry "Restart" { reboot }
menuentry "Power off" { halt }
"""


def prepare_flash():
    """Only a new build replaces the firmware, so that an update made inside the machine lasts."""
    flash, stamp = HOME / "flash.rom", HOME / "flash.built"
    built = bytearray((OUT / "firmware.rom").read_bytes())
    digest = hashlib.sha256(built).hexdigest()
    if not (flash.exists() and stamp.exists() and stamp.read_text() == digest):
        if flash.exists():
            built[VARIABLES] = flash.read_bytes()[VARIABLES]
        flash.write_bytes(built)
        stamp.write_text(digest)
    return flash


def prepare_disk(name, make_files, **options):
    path = HOME / f"{name}.img"
    return disks.Disk(path) if path.exists() else disks.Disk.create(path, make_files(), **options)


def start_update_server():
    settings = Path("build/firmware/CMakeCache.txt").read_text()
    version = int(re.search(r"^FIRMWARE_VERSION:\w+=(\d+)", settings, re.MULTILINE)[1]) + 1
    server = UpdateServer(HOME / "server")
    server.publish(version, (OUT / "update.CAP").read_bytes())
    print(f"The update server offers version {version}: in the flash utility choose the Internet, then DHCP.")
    return server


def kvm_works():
    """Some hosts offer /dev/kvm but cannot run the firmware under it: QEMU then stops at once with an internal error."""
    if not os.access("/dev/kvm", os.R_OK | os.W_OK):
        return False
    with tempfile.TemporaryDirectory() as folder:
        probe = Qemu(shutil.copy(OUT / "firmware.rom", folder))
        probe.accelerate = True
        try:
            run = subprocess.run([*probe.command(), "-display", "none"], capture_output=True, text=True, timeout=3)
            output = run.stderr
        except subprocess.TimeoutExpired as running:
            output = (running.stderr or b"").decode(errors="replace")
    if "KVM internal error" not in output:
        return True
    print("KVM cannot run the firmware on this host; the machine runs without it, more slowly.")
    return False


def display_options():
    if os.environ.get("DISPLAY") or os.environ.get("WAYLAND_DISPLAY"):
        return ["-display", "gtk"]
    for number in range(100):
        with socket.socket() as probe:
            if probe.connect_ex(("127.0.0.1", FIRST_VNC_PORT + number)) != 0:
                print(f"There is no display. Connect a VNC viewer to 127.0.0.1:{FIRST_VNC_PORT + number}; Ctrl+C stops.")
                return ["-display", f"vnc=127.0.0.1:{number}"]
    sys.exit("no VNC port is free")


def main():
    parser = argparse.ArgumentParser("scripts/run")
    parser.add_argument("--fresh", action="store_true")
    parser.add_argument("--gdb", action="store_true")
    parser.add_argument("--update-server", action="store_true")
    parser.add_argument("qemu_options", nargs="*")
    arguments = parser.parse_args()
    if arguments.fresh:
        shutil.rmtree(HOME, ignore_errors=True)
    HOME.mkdir(parents=True, exist_ok=True)

    machine = Qemu(prepare_flash())
    machine.accelerate = kvm_works()
    machine.add_sata(prepare_disk("sata", lambda: {disks.LOADER: disks.grub(GRUB_MENU)}, megabytes=512, label="SYSTEM"))
    machine.add_usb(prepare_disk("stick", dict, label="STICK")).write({"update.CAP": (OUT / "update.CAP").read_bytes()})
    machine.add_usb_device("usb-tablet")
    server = start_update_server() if arguments.update_server else None
    server.plug_in(machine) if server else machine.add_network()

    command = [*machine.command(), *display_options(), *arguments.qemu_options]
    command += ["-debugcon", f"file:{HOME}/log", "-global", "isa-debugcon.iobase=0x402"]
    if arguments.gdb:
        command += ["-S", "-gdb", "tcp:127.0.0.1:1234"]
    print(f"The firmware's log is {HOME}/log.", flush=True)
    for descriptor in machine.descriptors:
        os.set_inheritable(descriptor, True)
    os.execvp(command[0], command)


if __name__ == "__main__":
    main()
