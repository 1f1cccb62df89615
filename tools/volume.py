"""Firmware volumes, their files and their sections, as the Platform Initialization standard lays them out."""

import lzma
import struct
import uuid
from pathlib import Path

from resource_file import read_lines

FILE_SYSTEM_2 = uuid.UUID("8C8CE578-8A3D-4F1C-9935-896185C32DD3")
BLOCK = 0x1000
ERASED = b"\xff"
FILE_HEADER_SIZE = 24
FREEFORM, DRIVER, APPLICATION = 0x02, 0x07, 0x09
GUID_DEFINED, PE32, DEPENDENCY, VOLUME_IMAGE, SUBTYPE, RAW = 0x02, 0x10, 0x13, 0x17, 0x18, 0x19
SECTION_TYPES = {"code": PE32, "application": PE32, "subtype": SUBTYPE, "raw": RAW, "packed": RAW}
LZMA_SECTION = uuid.UUID("EE4E5898-3914-4259-9D6E-DC7BD79403CF")
LZMA = {"id": lzma.FILTER_LZMA1, "preset": 1, "dict_size": 16 << 20}
DEPENDS_ON_NOTHING = bytes([0x06, 0x08])


def align(number, boundary):
    return number + -number % boundary


def size_at(data, offset):
    return int.from_bytes(data[offset : offset + 3], "little")


def section(kind, body):
    return struct.pack("<I", 4 + len(body) | kind << 24) + body


def packed_section(sections):
    """The platform unpacks it for whoever reads a section inside."""
    stream = bytearray(lzma.compress(sections, lzma.FORMAT_ALONE, filters=[LZMA]))
    struct.pack_into("<Q", stream, 5, len(sections))  # The platform's decoder needs the real size.
    stream_at, processing_required = 24, 1
    return section(GUID_DEFINED, LZMA_SECTION.bytes_le + struct.pack("<HH", stream_at, processing_required) + stream)


def file(guid, kind, sections):
    body = b""
    for each in sections:  # Padding goes before a section: the last one must end with the file.
        body = body.ljust(align(len(body), 4), b"\0") + each
    name = uuid.UUID(str(guid)).bytes_le
    tail = bytes([kind, 0]) + (FILE_HEADER_SIZE + len(body)).to_bytes(3, "little")
    no_data_checksum, state_valid = 0xAA, 0xF8
    return name + bytes([-sum(name + tail) & 0xFF, no_data_checksum]) + tail + bytes([state_valid]) + body


def driver(guid, image):
    return file(guid, DRIVER, [section(DEPENDENCY, DEPENDS_ON_NOTHING), section(PE32, image)])


def volume(files):
    body = b"".join(each.ljust(align(len(each), 8), ERASED) for each in files)
    header_size, attributes, revision = 72, 0x0003FEFF, 2  # Aligned to 8 bytes, as the pool is.
    size = align(header_size + len(body), BLOCK)
    header = bytearray(struct.pack("<16x16sQ4sIH", FILE_SYSTEM_2.bytes_le, size, b"_FVH", attributes, header_size))
    header += struct.pack("<5xBII8x", revision, size // BLOCK, BLOCK)
    struct.pack_into("<H", header, 50, -sum(struct.unpack("<36H", header)) & 0xFFFF)
    return bytes(header + body).ljust(size, ERASED)


def file_offsets(data, start):
    """The offset of each file of the volume at `start`, and last that of its free space."""
    at = start + struct.unpack_from("<H", data, start + 48)[0]
    while data[at : at + FILE_HEADER_SIZE] != ERASED * FILE_HEADER_SIZE:
        yield at
        at = start + align(at - start + size_at(data, at + 20), 8)
    yield at


def read_manifest(path, build, with_code=True):
    """Maps the GUID of each line `GUID type:path...` to its file. Paths count from the build folder.

    The host's volume, which has no code, is not packed either.
    """
    files = {}
    for line in read_lines(path):
        guid, *parts = line.text.split()
        try:
            named = [(SECTION_TYPES[kind], name) for kind, name in (part.split(":") for part in parts)]
            sections = [section(k, (Path(build) / name).read_bytes()) for k, name in named if with_code or k != PE32]
            if with_code and parts[0].startswith("packed:"):
                sections = [packed_section(each) for each in sections]
            if parts[0].startswith("application:"):
                files[guid] = file(guid, APPLICATION, sections)
            elif any(kind == PE32 for kind, _ in named):
                files[guid] = file(guid, DRIVER, [section(DEPENDENCY, DEPENDS_ON_NOTHING), *sections])
            else:
                files[guid] = file(guid, FREEFORM, sections)
        except (KeyError, ValueError, OSError) as error:
            line.fail(f"bad file definition: {error}")
    return files
