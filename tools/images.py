"""Renders the SVG art.

usage: images.py FOLDER THEME.h OUT_FOLDER OUT.h

Every .txt file below FOLDER is a manifest. Its lines are

    INDEX Name SOURCE [OPTION...]            a picture of the image package; INDEX may be `-` for any
    file NAME.bmp|NAME.png SOURCE [OPTION...]  a picture that becomes a firmware file of its own

SOURCE is `drawing.svg`, or `sheet.svg#id` for one <symbol> of a sheet. One drawing serves many states and frames:

    24 or 32x16     the size in pixels
    Accent          a colour of the theme, without its `k`; it is the drawing's `currentColor`
    rotate=90       degrees clockwise about the centre
    pad=3           empty pixels at each edge, within the size

The package, images.pack, is a u32 count, then a u32 index, offset and size for each picture, then their PNG data.
"""

import io
import re
import struct
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path
from xml.etree import ElementTree

from PIL import Image

from resource_file import IdSet, assign_ids, read_lines, write_header

FIRST_OPEN_INDEX = 3000
SVG = "http://www.w3.org/2000/svg"


def read_colors(theme):
    found = re.findall(r"Color k(\w+) = 0x([0-9A-F]{2})([0-9A-F]{6});", Path(theme).read_text())
    return {name: f"#{rgb}{alpha}" for name, alpha, rgb in found}


def load_drawing(line, source):
    """The markup that draws `source`, and its natural width and height."""
    name, _, symbol = source.partition("#")
    try:
        sheet = ElementTree.parse(line.path.parent / name).getroot()
    except (OSError, ElementTree.ParseError) as error:
        line.fail(f"{name}: {error}")
    drawing = sheet.find(f".//{{{SVG}}}symbol[@id='{symbol}']") if symbol else sheet
    if drawing is None:
        line.fail(f"{name} has no symbol {symbol}")
    box = drawing.get("viewBox") or f"0 0 {drawing.get('width')} {drawing.get('height')}"
    size = [float(drawing.get(side, length)) for side, length in zip(("width", "height"), box.split()[2:])]
    if symbol:
        ElementTree.SubElement(sheet, f"{{{SVG}}}use", href=f"#{symbol}")
        box = f"0 0 {size[0]} {size[1]}"
    sheet.attrib |= {"viewBox": box, "width": "100%", "height": "100%", "preserveAspectRatio": "none"}
    return ElementTree.tostring(sheet, encoding="unicode"), size


def render(line, source, options, colors):
    markup, (width, height) = load_drawing(line, source)
    color, effects = colors["Text"], {"rotate": 0, "pad": 0}
    for option in options:
        if size := re.fullmatch(r"(\d+)(?:x(\d+))?", option):
            width, height = int(size[1]), int(size[2] or size[1])
        elif effect := re.fullmatch(r"(rotate|pad)=(-?\d+)", option):
            effects[effect[1]] = int(effect[2])
        elif option in colors:
            color = colors[option]
        else:
            line.fail(f"{option} is neither an option nor a colour of the theme")
    pad = effects["pad"]
    page = (
        f'<svg xmlns="{SVG}" width="{width}" height="{height}" color="{color}">'
        f'<g transform="rotate({effects["rotate"]} {width / 2} {height / 2})">'
        f'<svg x="{pad}" y="{pad}" width="{width - 2 * pad}" height="{height - 2 * pad}">{markup}</svg></g></svg>'
    )
    result = subprocess.run(["rsvg-convert"], input=page.encode(), capture_output=True, check=False)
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


def parse(line):
    match = re.fullmatch(r"(file|-|\d+)\s+([\w.]+)\s+(\S+\.svg\S*)(.*)", line.text)
    if not match:
        line.fail("not an image definition")
    return line, match[1], match[2], match[3], match[4].split()


def main(sources, theme, folder, header):
    ElementTree.register_namespace("", SVG)
    colors = read_colors(theme)
    entries = [parse(line) for manifest in sorted(Path(sources).rglob("*.txt")) for line in read_lines(manifest)]
    ids = assign_ids([entry[:3] for entry in entries if entry[1] != "file"], FIRST_OPEN_INDEX)
    with ThreadPoolExecutor() as pool:
        rendered = list(pool.map(lambda entry: render(entry[0], *entry[3:], colors), entries))

    pictures = {}
    for (_, index, name, *_), png in zip(entries, rendered):
        if index == "file":
            save(png, Path(folder) / name)
        else:
            pictures[ids[name]] = png
    (Path(folder) / "images.pack").write_bytes(pack(pictures))
    write_header(header, [IdSet("Img", ids)])


if __name__ == "__main__":
    main(*sys.argv[1:])
