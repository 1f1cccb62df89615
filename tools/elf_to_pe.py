"""Turns a static position-independent ELF program into a PE32+ image for UEFI.

usage: elf_to_pe.py driver|application IN.elf OUT.efi [PACKAGE_LIST]

Addresses stay as they are: the ELF is linked one page up, and the PE headers take that page.
"""

import itertools
import re
import struct
import subprocess
import sys
from pathlib import Path

PAGE = 0x1000
SUBSYSTEMS = {"application": 10, "driver": 11}
PT_LOAD, PT_TLS, PF_X, PF_W, SHT_RELA, R_X86_64_RELATIVE = 1, 7, 1, 2, 4, 8
DIR64, RESOURCE_DIRECTORY, RELOCATION_DIRECTORY = 10, 2, 5
CODE, READ_ONLY, WRITABLE = 0x60000020, 0x40000040, 0xC0000040


def page_up(size):
    return size + -size % PAGE


def refuse_hosted_code(path):
    """Thread-local storage and system calls mean that code built for Linux got in."""
    listing = subprocess.check_output(["llvm-objdump-14", "-d", "--no-show-raw-insn", path], text=True)
    if found := re.search(r"%fs:|\tsyscall", listing):
        function = re.findall(r"^\w+ <(.*)>:$", listing[: found.start()], re.MULTILINE)[-1]
        sys.exit(f"{path}: error: {function} uses {found.group().strip()}, which firmware does not have")


def read_elf(elf):
    """Returns the entry point, the memory image, its sections and the addresses to relocate."""
    entry, segments_at, sections_at, segment_count, section_count = struct.unpack_from("<24xQQQ8xH2xH", elf)
    memory, sections, fixups = bytearray(), [], []
    for at in range(segments_at, segments_at + 56 * segment_count, 56):
        kind, flags, offset, address, stored, size = struct.unpack_from("<IIQQ8xQQ", elf, at)
        if kind == PT_TLS:
            sys.exit("error: thread-local storage")
        if kind == PT_LOAD:
            memory = memory.ljust(address, b"\0") + elf[offset : offset + stored].ljust(page_up(size), b"\0")
            style = (".text", CODE) if flags & PF_X else (".data", WRITABLE) if flags & PF_W else (".rodata", READ_ONLY)
            sections.append((*style, address, page_up(size)))
    for at in range(sections_at, sections_at + 64 * section_count, 64):
        kind, offset, size = struct.unpack_from("<4xI16xQQ", elf, at)
        if kind == SHT_RELA:
            for address, info, addend in struct.iter_unpack("<QQq", elf[offset : offset + size]):
                if info != R_X86_64_RELATIVE:
                    sys.exit(f"error: relocation type {info:#x} at {address:#x}")
                struct.pack_into("<q", memory, address, addend)
                fixups.append(address)
    return entry, memory, sections, fixups


def relocation_table(fixups):
    table = b""
    for page, addresses in itertools.groupby(sorted(fixups), lambda address: address - address % PAGE):
        words = [DIR64 << 12 | address % PAGE for address in addresses]
        words += [0] * (len(words) % 2)
        table += struct.pack(f"<II{len(words)}H", page, 8 + 2 * len(words), *words)
    return table or struct.pack("<II2H", PAGE, 12, 0, 0)


def resource_tree(address, package_list):
    """One resource of the named type "HII": three directories (type, name, language), a data entry, the name."""
    indirect, data_entry_at, name_at, data_at = 0x80000000, 72, 88, 96
    tree = struct.pack("<12xHHII", 1, 0, indirect | name_at, indirect | 24)
    tree += struct.pack("<12xHHII", 0, 1, 1, indirect | 48)
    tree += struct.pack("<12xHHII", 0, 1, 0x409, data_entry_at)
    tree += struct.pack("<II8x", address + data_at, len(package_list))
    return tree + struct.pack("<H", 3) + "HII".encode("utf-16-le") + package_list


def headers(subsystem, entry, size, sections, directories):
    optional = struct.pack("<H14xIIQII", 0x20B, entry, PAGE, 0, PAGE, PAGE)
    optional += struct.pack("<16xIIIHH36xI", size, PAGE, 0, subsystem, 0, 16)
    optional += b"".join(struct.pack("<II", *directories.get(index, (0, 0))) for index in range(16))
    out = struct.pack("<2s58xI4s", b"MZ", 64, b"PE")
    out += struct.pack("<HH12xHH", 0x8664, len(sections), len(optional), 0x22) + optional
    for name, flags, address, length in sections:
        out += struct.pack("<8sIIII12xI", name.encode(), length, address, length, address, flags)
    return out


def main(kind, source, target, package_list=None):
    refuse_hosted_code(source)
    entry, memory, sections, fixups = read_elf(Path(source).read_bytes())
    directories = {}

    def add_directory(index, name, data):
        directories[index] = (len(memory), len(data))
        sections.append((name, READ_ONLY, len(memory), page_up(len(data))))
        memory.extend(data.ljust(page_up(len(data)), b"\0"))

    if package_list:
        add_directory(RESOURCE_DIRECTORY, ".rsrc", resource_tree(len(memory), Path(package_list).read_bytes()))
    add_directory(RELOCATION_DIRECTORY, ".reloc", relocation_table(fixups))
    head = headers(SUBSYSTEMS[kind], entry, len(memory), sections, directories)
    memory[: len(head)] = head
    Path(target).write_bytes(memory)


if __name__ == "__main__":
    main(*sys.argv[1:])
