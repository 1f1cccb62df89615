"""Assembles the 16 MiB flash image: two slots for our volume, then the platform's variables and code.

usage: rom.py platform LOADER.efi OUT.fd      the platform's part, with our loader added
       rom.py rom MANIFEST BUILD OUT.rom      the whole ROM
       rom.py data MANIFEST BUILD OUT.fv      our volume without its code, for the host
"""

import lzma
import struct
import sys
import uuid
import zlib
from pathlib import Path

import volume

PLATFORM = Path("/usr/share/OVMF")
SLOT_SIZE = 6 << 20
PLATFORM_AT = 2 * SLOT_SIZE
LOADER_FILE = "9D1C6E70-3A58-4B2F-8C47-E05B19A7D3F6"


def add_to_last_volume(sections, new_file):
    """Puts a file into the free space of the last volume among a run of sections."""
    at = start = 0
    while at < len(sections):
        if sections[at + 3] == volume.VOLUME_IMAGE:
            start = at + 4
        at = volume.align(at + volume.size_at(sections, at), 4)
    *_, free = volume.file_offsets(sections, start)
    if free + len(new_file) > start + struct.unpack_from("<Q", sections, start + 32)[0]:
        sys.exit("error: no room for the loader in the platform's volume")
    sections[free : free + len(new_file)] = new_file


def platform_with_loader(loader):
    code = bytearray((PLATFORM / "OVMF_CODE_4M.fd").read_bytes())
    *_, file_at, _ = volume.file_offsets(code, 0)
    packed_at = file_at + volume.FILE_HEADER_SIZE
    packed = code[packed_at : packed_at + volume.size_at(code, packed_at)]
    stream_at = struct.unpack_from("<H", packed, 20)[0]

    sections = bytearray(lzma.decompress(packed[stream_at:], lzma.FORMAT_ALONE))
    add_to_last_volume(sections, volume.driver(LOADER_FILE, loader))

    name = uuid.UUID(bytes_le=bytes(code[file_at : file_at + 16]))
    repacked = volume.file(name, code[file_at + 18], [volume.packed_section(sections)])
    room = struct.unpack_from("<Q", code, 32)[0] - file_at
    if len(repacked) > room:
        sys.exit("error: the platform's code no longer fits")
    code[file_at : file_at + room] = repacked.ljust(room, volume.ERASED)
    return (PLATFORM / "OVMF_VARS_4M.fd").read_bytes() + code


def slot(files, sequence=1):
    """A block with the header that board/flash/slot.h describes, then the volume."""
    packed = volume.volume(files)
    if volume.BLOCK + len(packed) > SLOT_SIZE:
        sys.exit(f"error: the volume ({len(packed)} bytes) does not fit its slot")
    header = struct.pack("<8sIII", b"NORVSLOT", sequence, len(packed), zlib.crc32(packed))
    return (header.ljust(volume.BLOCK, volume.ERASED) + packed).ljust(SLOT_SIZE, volume.ERASED)


def rom(files, build):
    return slot(files) + volume.ERASED * SLOT_SIZE + (Path(build) / "images/platform.fd").read_bytes()


def main(command, *arguments):
    *inputs, out = arguments
    if command == "platform":
        data = platform_with_loader(Path(inputs[0]).read_bytes())
    elif command == "rom":
        data = rom(volume.read_manifest(*inputs).values(), inputs[1])
    else:
        data = volume.volume(volume.read_manifest(*inputs, with_code=False).values())
    Path(out).write_bytes(data)


if __name__ == "__main__":
    main(*sys.argv[1:])
