"""Disk images with one FAT partition, made and read without root."""

import struct
import subprocess
import tempfile
import zlib
from pathlib import Path

LOADER = "EFI/BOOT/BOOTX64.EFI"
SECTOR = 512
FIRST_SECTOR = 2048
FAT_PARTITION = 0x0E


class Disk:
    def __init__(self, path):
        self.path = Path(path)
        self.signature = zlib.crc32(self.path.name.encode())

    @classmethod
    def create(cls, path, files, megabytes=64, label="DATA"):
        """`files` maps paths, with forward slashes, to their bytes."""
        disk = cls(path)
        sectors = (megabytes << 20) // SECTOR - FIRST_SECTOR
        with open(path, "wb") as image:
            image.write(struct.pack("<440xI2x4xB3xII48xH", disk.signature, FAT_PARTITION, FIRST_SECTOR, sectors, 0xAA55))
            image.truncate(megabytes << 20)
        disk._mtools("mformat", "-T", str(sectors), "-h", "64", "-s", "32", "-H", str(FIRST_SECTOR), "-v", label, "::")
        disk.write(files)
        return disk

    def write(self, files):
        with tempfile.TemporaryDirectory() as folder:
            for name, data in files.items():
                Path(folder, name).parent.mkdir(parents=True, exist_ok=True)
                Path(folder, name).write_bytes(data)
            if files:
                self._mtools("mcopy", "-s", "-o", *Path(folder).iterdir(), "::")

    def read(self, name):
        return self._mtools("mtype", f"::{name}")

    def names(self):
        listing = self._mtools("mdir", "-/", "-b", "::", check=False).decode()
        return [line.removeprefix("::/") for line in listing.splitlines()]

    def _mtools(self, tool, *arguments, check=True):
        command = [tool, "-i", f"{self.path}@@{FIRST_SECTOR * SECTOR}", *arguments]
        return subprocess.run(command, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, check=check).stdout


def grub(configuration):
    """Debian's GRUB as one file, with this grub.cfg inside."""
    modules = "normal echo linux part_msdos fat search halt reboot efifwsetup serial terminal sleep efi_gop"
    with tempfile.TemporaryDirectory() as folder:
        Path(folder, "grub.cfg").write_text(configuration)
        command = ["grub-mkstandalone", "-O", "x86_64-efi", "--locales=", "--fonts=", "--themes=", "-o", "grub.efi"]
        command += [f"--install-modules={modules}", f"--modules={modules}", "boot/grub/grub.cfg=grub.cfg"]
        subprocess.run(command, cwd=folder, check=True)
        return Path(folder, "grub.efi").read_bytes()
