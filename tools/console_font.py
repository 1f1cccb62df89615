"""Makes the HII font package with which the text-mode boxes can show the setup's languages."""

import struct
from pathlib import Path

GLYPHS = Path("/usr/share/unifont/unifont.hex")
SOURCE_HEIGHT = 16
ROWS_ABOVE, ROWS_BELOW = 1, 2
GLYPH_WIDE = 0x02
# The platform's own font has Latin-1 and the arrows.
BUILT_IN = {*range(0x100), *range(0x2190, 0x2194)}


def cell(rows):
    return bytes(ROWS_ABOVE) + rows + bytes(ROWS_BELOW)


def simple_font(characters):
    """The body of a simple font package with those of the characters that the platform lacks."""
    wanted = set(map(ord, characters)) - BUILT_IN
    narrow, wide = [], []
    for line in GLYPHS.read_text().splitlines():
        code, _, digits = line.partition(":")
        if (code := int(code, 16)) not in wanted:
            continue
        rows = bytes.fromhex(digits)
        if len(rows) == SOURCE_HEIGHT:
            narrow.append(struct.pack("<HB", code, 0) + cell(rows))
        else:
            wide.append(struct.pack("<HB", code, GLYPH_WIDE) + cell(rows[::2]) + cell(rows[1::2]) + bytes(3))
    return struct.pack("<HH", len(narrow), len(wide)) + b"".join(narrow + wide)
