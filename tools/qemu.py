"""The reference machine's QEMU command line."""

import os


class Qemu:
    def __init__(self, flash):
        self.flash = flash
        self.display = "ramfb"  # "VGA" offers 1024x600 first, which makes it the scaled case.
        self.accelerate = False
        self.write_protected = False
        self.options = []
        self.descriptors = []  # Open files that the options name by number.
        self._drives = 0
        self._cards = 0

    def command(self):
        kvm = self.accelerate and os.access("/dev/kvm", os.R_OK | os.W_OK)
        machine = ["-nodefaults", "-M", "q35,max-fw-size=16M", "-m", "512", "-accel", "kvm" if kvm else "tcg"]
        flash = ["-drive", f"if=pflash,format=raw,file={self.flash},readonly={'on' if self.write_protected else 'off'}"]
        return ["qemu-system-x86_64", *machine, "-device", self.display, *flash, *self.options]

    def add_usb_device(self, device):
        """Such as "usb-tablet" or "usb-mouse"."""
        self._add_controller("qemu-xhci")
        self.options += ["-device", device]

    def add_usb(self, disk, read_only=False, controller=None):
        """`controller` names an xHCI controller of the disk's own, as a board with a second one has."""
        stick = f"usb-storage,removable=on,drive={self._add_drive(disk, read_only)}"
        if controller:
            self._add_controller(f"qemu-xhci,id={controller}")
            self.options += ["-device", f"{stick},bus={controller}.0"]
        else:
            self.add_usb_device(stick)
        return disk

    def add_sata(self, disk, port=0, model="NORV SSD S300"):
        """On a controller where the board has its own, so that the ports get their names."""
        self._add_controller("ahci,id=sata,addr=0x11")
        self.options += ["-device", f"ide-hd,bus=sata.{port},model={model},drive={self._add_drive(disk)}"]
        return disk

    def add_network(self, backend="user,restrict=on", card="virtio-net-pci", rom=""):
        """A card with no option ROM has the platform's driver, if any."""
        self._cards += 1
        name = f"net{self._cards}"
        self.options += ["-netdev", f"{backend},id={name}", "-device", f"{card},netdev={name},romfile={rom}"]

    def _add_controller(self, device):
        if device not in self.options:
            self.options += ["-device", device]

    def _add_drive(self, disk, read_only=False):
        self._drives += 1
        name = f"drive{self._drives}"
        self.options += ["-drive", f"if=none,id={name},format=raw,file={disk.path},readonly={'on' if read_only else 'off'}"]
        return name
