"""The platform's variable store inside the flash image, and the values that tests plant in it."""

import struct
import uuid
from pathlib import Path

GLOBAL = "8BE4DF61-93CA-11D2-AA0D-00E098032B8C"
STORED, PRIVATE = 7, 3

_REGION = 12 << 20  # The platform's part of the chip: the volume of its variables comes first.
STORE_SIZE = 1 << 18  # The volume's first blocks, which hold its header and the store.
_FIRST_RECORD = _REGION + 72 + 28  # After the headers of the volume and of the store.
_RECORD = struct.Struct("<HBxI28xII16s")
_START_MARK, _ADDED, _BEING_REPLACED, _DELETED = 0x55AA, 0x3F, 0x3E, 0x3C

# The platform rewrites blocks of the volume through its fault-tolerant writes: the new blocks go to a spare area
# first, and a queue in the working block tells which write is under way.
BLOCK = 0x1000
WORKING_BLOCK, SPARE = _REGION + 0x41000, _REGION + 0x42000
_QUEUE_HEADER = struct.Struct("<B19x4xQQ")  # State bits, caller, number of writes, size of the caller's data.
_WRITE = struct.Struct("<B7xQQQq")  # State bits, first block, offset, length, where the volume lies.
_UNUSED, _COMPLETE, _SPARE_WRITTEN, _TARGET_WRITTEN = 0xFF, 0x04, 0x02, 0x04


def pending_writes(chip):
    """The (first block, block count) of each write that has reached the spare area and not yet its place: a power cut
    left it, and the platform finishes it at the next start from the spare area."""
    at, found = WORKING_BLOCK + 32, []
    while at + _QUEUE_HEADER.size <= SPARE and chip[at] != _UNUSED:
        state, writes, private = _QUEUE_HEADER.unpack_from(chip, at)
        at += _QUEUE_HEADER.size
        for _ in range(min(writes, 16)):
            bits, first, offset, length, _ = _WRITE.unpack_from(chip, at)
            at += _WRITE.size + private
            if state & _COMPLETE and not bits & _SPARE_WRITTEN and bits & _TARGET_WRITTEN:
                found.append((first, -(-(offset + length) // BLOCK)))
    return found


def as_the_platform_finds(chip):
    """The chip as the platform reads it once it has finished the write that a power cut left under way."""
    chip = bytearray(chip)
    for first, blocks in pending_writes(chip):
        chip[_REGION + first * BLOCK : _REGION + (first + blocks) * BLOCK] = chip[SPARE : SPARE + blocks * BLOCK]
    return bytes(chip)


class VariableStore:
    def __init__(self, flash):
        self._flash = Path(flash)

    def _records(self):
        """Yields (offset, state, name, GUID, value) and, last, the offset of the free space alone."""
        data, at = as_the_platform_finds(self._flash.read_bytes()), _FIRST_RECORD
        while True:
            mark, state, _, name_size, size, guid = _RECORD.unpack_from(data, at)
            if mark != _START_MARK:
                yield (at,)
                return
            if state == 0xFF:  # The power went while the header was written.
                name_size = size = 0
            body = data[at + _RECORD.size : at + _RECORD.size + name_size + size]
            yield at, state, body[: name_size - 2].decode("utf-16-le"), str(uuid.UUID(bytes_le=guid)).upper(), body[name_size:]
            at += _RECORD.size + len(body) + -len(body) % 4

    def all(self):
        """Maps (name, GUID) to the value."""
        *records, _ = self._records()
        return {(name, guid): value for _, state, name, guid, value in records if state in (_ADDED, _BEING_REPLACED)}

    def room(self):
        """The bytes free after the last record."""
        *_, (free,) = self._records()
        return _REGION + STORE_SIZE - free

    def get(self, name, guid=None):
        """Without a GUID, the first variable of that name."""
        return next((value for key, value in self.all().items() if key[0] == name and guid in (None, key[1])), None)

    def words(self, name):
        return [word for (word,) in struct.iter_unpack("<H", self.get(name) or b"")]

    def set(self, name, value, guid=GLOBAL, attributes=STORED):
        """An empty value deletes the variable."""
        *records, (free,) = self._records()
        stored_name = (name + "\0").encode("utf-16-le")
        with open(self._flash, "r+b") as flash:
            for at, _, *key, _ in records:
                if key == [name, guid]:
                    flash.seek(at + 2)
                    flash.write(bytes([_DELETED]))
            if value:
                flash.seek(free)
                header = _RECORD.pack(_START_MARK, _ADDED, attributes, len(stored_name), len(value), uuid.UUID(guid).bytes_le)
                flash.write(header + stored_name + value)

    def set_words(self, name, *words):
        self.set(name, struct.pack(f"<{len(words)}H", *words))


def node(kind, sub_kind, payload):
    return struct.pack("<BBH", kind, sub_kind, 4 + len(payload)) + payload


def file_on(disk, name):
    """The short form: the disk's partition, then a file."""
    partition = node(4, 1, struct.pack("<IQQI12xBB", 1, 0, 0, disk.signature, 1, 1))
    return partition + node(4, 4, ("\\" + name.replace("/", "\\") + "\0").encode("utf-16-le"))


def load_option(description, path, data=b"", active=True):
    path += node(0x7F, 0xFF, b"")
    return struct.pack("<IH", active, len(path)) + (description + "\0").encode("utf-16-le") + path + data
