"""Renders the SVG art.

usage: images.py MANIFEST OUT_FOLDER OUT.h

The manifest has lines `INDEX Name file.svg` for the pictures of the image package (INDEX may be `-` for any), and
lines `file NAME.bmp|NAME.png file.svg` for those that become firmware files of their own.

The package, images.pack, is a u32 count, then a u32 index, offset and size for each picture, then their PNG data.
"""

import io
import re
import struct
import subprocess
import sys
from pathlib import Path

from PIL import Image

from resource_file import assign_ids, read_lines, write_header

FIRST_OPEN_INDEX = 3000


def render(line, svg):
    result = subprocess.run(["rsvg-convert", line.path.parent / svg], capture_output=True, check=False)
    if result.returncode != 0:
        line.fail(result.stderr.decode().strip())
    return result.stdout


def save(png, path):
    """A BMP has no alpha; it is laid on the black of the POST screen."""
    if path.suffix != ".bmp":
        path.write_bytes(png)
        return
    picture = Image.open(io.BytesIO(png)).convert("RGBA")
    Image.alpha_composite(Image.new("RGBA", picture.size, "black"), picture).convert("RGB").save(path)


def pack(pictures):
    table, data = struct.pack("<I", len(pictures)), b""
    for index, png in sorted(pictures.items()):
        table += struct.pack("<III", index, 4 + 12 * len(pictures) + len(data), len(png))
        data += png
    return table + data


def main(manifest, folder, header):
    entries, pictures = [], {}
    for line in read_lines(manifest):
        match = re.fullmatch(r"(file|-|\d+)\s+([\w.]+)\s+(\S+\.svg)", line.text)
        if not match:
            line.fail("not an image definition")
        index, name, svg = match.groups()
        if index == "file":
            save(render(line, svg), Path(folder) / name)
        else:
            entries.append((line, index, name))
            pictures[name] = render(line, svg)
    ids = assign_ids(entries, FIRST_OPEN_INDEX)
    (Path(folder) / "images.pack").write_bytes(pack({ids[name]: png for name, png in pictures.items()}))
    write_header(header, "Img", ids)


if __name__ == "__main__":
    main(*sys.argv[1:])
