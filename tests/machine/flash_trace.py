"""What QEMU's flash chip was told to do, in order, so that a power cut can be put between any two of its writes."""

import re
from pathlib import Path

EVENTS = ["pflash_data_write", "pflash_data_write_block", "pflash_write_block_flush", "pflash_write_block_abort",
          "pflash_write_block_erase"]
_LINE = re.compile(
    r"(pflash_\w+) \S+ (?:data offset:0x(\w+) size:(\d+) value:0x(\w+)|block erase offset:0x(\w+) bytes:0x(\w+))?"
)
ERASED = 0xFF


def options(folder):
    """QEMU's options that write the trace, and the file that it goes to."""
    events, trace = Path(folder) / "flash-events", Path(folder) / "flash-trace"
    events.write_text("\n".join(EVENTS) + "\n")
    return ["-trace", f"events={events},file={trace}"], trace


def changes(trace):
    """Each change that reached the chip, as (offset, bytes): an erase is a run of 0xFF. A buffered write counts once it
    is flushed, as only then does the chip program it."""
    found, pending = [], []
    for line in Path(trace).read_text(errors="replace").splitlines():
        if not (match := _LINE.match(line)):
            continue
        event, offset, size, value, erased_at, erased = match.groups()
        if event == "pflash_data_write":
            found.append((int(offset, 16), int(value, 16).to_bytes(int(size), "little")))
        elif event == "pflash_data_write_block":
            pending.append((int(offset, 16), int(value, 16).to_bytes(int(size), "little")))
        elif event == "pflash_write_block_flush":
            found += pending
            pending = []
        elif event == "pflash_write_block_abort":
            pending = []
        elif event == "pflash_write_block_erase":
            found.append((int(erased_at, 16), bytes([ERASED]) * int(erased, 16)))
    return found


def replayed(chip, changes):
    """The chip after the changes, in order."""
    chip = bytearray(chip)
    for offset, data in changes:
        chip[offset : offset + len(data)] = data
    return bytes(chip)
