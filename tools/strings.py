"""Compiles a folder of string files into an HII package list and a header of named ids.

usage: strings.py FOLDER NAMESPACE GUID OUT.hii OUT.h [FORM_IDS.txt]

en-US.txt has lines `ID Name "text"`, where ID is a number or `-` for any: the next that is free, counted from the
top, so that a line added above moves it. Each other LANGUAGE.txt has lines `Name "text"` for every one of those
names. Texts use JSON's escapes. The list also holds the console's glyphs for its characters.

The ids of FOLDER have a type of their own, FolderString (SetupString for the folder setup), so that a string of one
list does not pass for one of another.

FORM_IDS.txt, for the strings of a formset, has lines `KIND ID Name`, and its ids go into the same header: KIND `form`
is a form of the formset, `platform-form` and `platform-prompt` are ids of other formsets that the formset itself
must not use. Forms have the type FolderFormId, and a platform's prompts are of the formset's string type.
"""

import json
import re
import struct
import sys
import uuid
from pathlib import Path

from console_font import simple_font
from resource_file import IdKind, IdSet, assign_ids, read_lines, write_header

BASE_LANGUAGE = "en-US"
FIRST_OPEN_ID = 2600  # Past the ids that platform drivers and the pages rely on.
LANGUAGE_NAME_ID = 1
PACKAGE_STRINGS, PACKAGE_SIMPLE_FONTS, PACKAGE_END = 0x04, 0x07, 0xDF
BLOCK_END, BLOCK_UCS2, BLOCK_SKIP2 = 0x00, 0x14, 0x21
DIRECTIVE = re.compile(r"%[-0-9.*l]*[a-zA-Z%]")


def parse(line, pattern):
    match = re.fullmatch(pattern + r'(\w+)\s+(".*")', line.text)
    if not match:
        line.fail("not a string definition")
    try:
        text = json.loads(match.groups()[-1])
    except json.JSONDecodeError as error:
        line.fail(error.msg)
    if any(not 0 < ord(c) <= 0xFFFF for c in text):
        line.fail("a character is outside UCS-2")
    return (*match.groups()[:-1], text)


def read_translation(path, english):
    texts = {}
    for line in read_lines(path):
        name, text = parse(line, "")
        if name not in english or name in texts:
            line.fail(f"{name} is {'given twice' if name in texts else 'not in ' + BASE_LANGUAGE}")
        if DIRECTIVE.findall(text) != DIRECTIVE.findall(english[name]):
            line.fail(f"the format of {name} differs from the English one")
        texts[name] = text
    if missing := [name for name in english if name not in texts]:
        sys.exit(f"{path}: error: no translation of {', '.join(missing)}")
    return texts


def package(kind, body):
    return struct.pack("<I", 4 + len(body) | kind << 24) + body


def string_package(language, texts_by_id):
    code = language.encode() + b"\0"
    header_size = 46 + len(code)
    body = struct.pack("<II32xH", header_size, header_size, LANGUAGE_NAME_ID) + code
    expected = 1
    for number, text in sorted(texts_by_id.items()):
        if number > expected:
            body += struct.pack("<BH", BLOCK_SKIP2, number - expected)
        body += bytes([BLOCK_UCS2]) + (text + "\0").encode("utf-16-le")
        expected = number + 1
    return package(PACKAGE_STRINGS, body + bytes([BLOCK_END]))


FORM_ID_KINDS = {
    "form": ("BoardForm", "The forms of the board's own formset."),
    "platform-form": ("PlatformForm", "Forms that setup knows where a platform has them; the board has none of them."),
    "platform-prompt": ("PlatformPrompt", "Prompts of a platform's settings that setup knows; the board has none."),
}


def string_kind(folder):
    return IdKind(f"{folder.name.title()}String", f"A string of the package list of resources/strings/{folder.name}.")


def form_kind(folder):
    return IdKind(f"{folder.name.title()}FormId", "A form of the formset, or one that a platform's has in its place.")


def read_form_ids(path, folder, string_ids):
    """The id sets of a file of form ids, checked against the formset's own string ids. A platform's prompts are
    strings of the formset's kind, and its forms forms of the formset."""
    blocks = {kind: {} for kind in FORM_ID_KINDS}
    forms = set()
    for line in read_lines(path):
        match = re.fullmatch(r"([-a-z]+)\s+(0x[0-9A-Fa-f]+|\d+)\s+(\w+)", line.text)
        if not match or match[1] not in FORM_ID_KINDS:
            line.fail(f"not one of `{'`, `'.join(FORM_ID_KINDS)}` ID Name")
        kind, number, name = match[1], int(match[2], 0), match[3]
        ids = blocks[kind]
        is_form = kind != "platform-prompt"
        if name in ids or number in (forms if is_form else ids.values()):
            line.fail(f"{name if name in ids else number} is used twice")
        if not is_form and number in string_ids.values():
            line.fail(f"{number} is a string of the board's own")
        ids[name] = number
        if is_form:
            forms.add(number)
    kinds = {"form": form_kind(folder), "platform-form": form_kind(folder), "platform-prompt": string_kind(folder)}
    return [IdSet(FORM_ID_KINDS[kind][0], ids, kinds[kind].name, FORM_ID_KINDS[kind][1], listed=True,
                  named=kind == "platform-prompt") for kind, ids in blocks.items()]


def main(folder, namespace, guid, list_path, header_path, form_ids_path=None):
    folder = Path(folder)
    entries = [(line, *parse(line, r"(-|\d+)\s+")) for line in read_lines(folder / f"{BASE_LANGUAGE}.txt")]
    ids = assign_ids([entry[:3] for entry in entries], FIRST_OPEN_ID)
    english = {name: text for _, _, name, text in entries}

    languages = {BASE_LANGUAGE: english}
    for path in sorted(folder.glob("*.txt")):
        if path.stem != BASE_LANGUAGE:
            languages[path.stem] = read_translation(path, english)

    body = b"".join(string_package(code, {ids[n]: t for n, t in texts.items()}) for code, texts in languages.items())
    characters = "".join(text for texts in languages.values() for text in texts.values())
    body += package(PACKAGE_SIMPLE_FONTS, simple_font(characters))
    body += package(PACKAGE_END, b"")
    Path(list_path).write_bytes(uuid.UUID(guid).bytes_le + struct.pack("<I", 20 + len(body)) + body)
    fixed = tuple(name for _, given, name, _ in entries if given != "-") if form_ids_path else None
    strings = IdSet(namespace, ids, string_kind(folder).name, named=bool(form_ids_path), fixed=fixed)
    form_ids = read_form_ids(form_ids_path, folder, ids) if form_ids_path else []
    kinds = [string_kind(folder), form_kind(folder)] if form_ids_path else [string_kind(folder)]
    write_header(header_path, [strings, *form_ids], kinds)


if __name__ == "__main__":
    main(*sys.argv[1:])
