"""Cuts the setup's typeface down to the characters that it can meet.

usage: subset_font.py OUT.ttf STRING_FILE...
"""

import logging
import sys
from pathlib import Path

from fontTools import subset
from fontTools.ttLib import TTFont
from fontTools.ttLib.tables._g_l_y_f import Glyph, GlyphComponent

FACE = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
# Other drivers' texts are not known at build time, so these are always in: Latin, Cyrillic, punctuation, arrows.
ALWAYS = [*range(0x20, 0x7F), *range(0xA0, 0x180), *range(0x400, 0x460), *range(0x2010, 0x2027), *range(0x2190, 0x2194)]


def add_narrow_ellipsis(font):
    """The face's own ellipsis is a full-width one with its dots in the middle, foreign to Latin and Cyrillic text."""
    name, (advance, lsb) = "ellipsis.narrow", font["hmtx"]["period"]
    dots = Glyph()
    dots.numberOfContours, dots.components = -1, []
    for place in range(3):
        dot = GlyphComponent()
        dot.glyphName, dot.x, dot.y, dot.flags = "period", place * advance, 0, 0
        dots.components.append(dot)
    font.setGlyphOrder(font.getGlyphOrder() + [name])
    font["glyf"].glyphOrder = font.getGlyphOrder()
    font["glyf"][name] = dots
    font["hmtx"][name] = (3 * advance, lsb)
    if "vmtx" in font:
        font["vmtx"][name] = font["vmtx"]["period"]
    return name


def main(out, *string_files):
    font = TTFont(FACE, fontNumber=0, recalcTimestamp=False)
    ellipsis = add_narrow_ellipsis(font)
    for table in font["cmap"].tables:
        if table.isUnicode():
            # The face's own apostrophe is a full-width one, which would tear Latin words apart.
            table.cmap[0x2019] = table.cmap[ord("'")]
            table.cmap[0x2026] = ellipsis
    known = font.getBestCmap()
    wanted = set(ALWAYS)
    for path in string_files:
        for number, line in enumerate(Path(path).read_text(encoding="utf-8").splitlines(), 1):
            wanted.update(map(ord, line))
            if missing := [c for c in line if ord(c) not in known]:
                sys.exit(f"{path}:{number}: error: the font lacks {missing[0]!r}")

    logging.getLogger("fontTools").setLevel(logging.ERROR)
    cutter = subset.Subsetter(subset.Options(hinting=False, layout_features=[], notdef_outline=True))
    cutter.populate(unicodes=wanted)
    cutter.subset(font)
    font.save(out)


if __name__ == "__main__":
    main(*sys.argv[1:])
