"""Pictures compared with their references in tests/machine/references, our own renders.

A pixel has changed when one of its channels differs by more than TOLERANCE, and a picture matches while at most a
fraction FEW of its pixels have changed. Boxes that never look the same twice, such as the clock and the readings, are
masked, and black in the references. A mismatch leaves the picture, NAME-now.png, and the difference beside it in
build/screens: the reference dimmed, the changed pixels red, the masks blue. With NEW_PICTURES=1 (`scripts/pictures`)
the pictures become the references instead.
"""

import os

from PIL import Image, ImageChops, ImageDraw

from machine import ROOT

REFERENCES = ROOT / "tests/machine/references"
SCREENS = ROOT / "build/screens"
TOLERANCE = 16
FEW = 1 / 100_000


def masked(picture, masks):
    covered = picture.convert("RGB")
    for box in masks:
        ImageDraw.Draw(covered).rectangle(box, fill=(0, 0, 0))
    return covered


def changed_pixels(picture, reference):
    """A picture in which the pixels that changed are white."""
    difference = ImageChops.difference(picture, reference).split()
    strongest = ImageChops.lighter(ImageChops.lighter(difference[0], difference[1]), difference[2])
    return strongest.point(lambda level: 255 if level > TOLERANCE else 0)


def difference_picture(reference, changed, masks):
    shown = Image.blend(reference, Image.new("RGB", reference.size), 0.6)
    shown.paste((255, 0, 0), mask=changed)
    for box in masks:
        ImageDraw.Draw(shown).rectangle(box, outline=(0, 96, 255))
    return shown


def mismatch(picture, name, masks=()):
    """Why the picture is not its reference, or None."""
    if os.environ.get("NEW_PICTURES"):  # Masked, so that a page that looks the same gives the same file.
        REFERENCES.mkdir(exist_ok=True)
        masked(picture, masks).save(REFERENCES / f"{name}.png", optimize=True)
        return None
    path = REFERENCES / f"{name}.png"
    if not path.exists():
        return f"no reference {path.relative_to(ROOT)}; scripts/pictures makes it"
    reference = Image.open(path).convert("RGB")
    if reference.size != picture.size:
        return f"{name} is {picture.size[0]}x{picture.size[1]}, its reference {reference.size[0]}x{reference.size[1]}"
    changed = changed_pixels(masked(picture, masks), masked(reference, masks))
    count = changed.histogram()[255]
    if count <= FEW * picture.width * picture.height:
        return None
    SCREENS.mkdir(parents=True, exist_ok=True)
    picture.convert("RGB").save(SCREENS / f"{name}-now.png")  # Other tests save screenshots by the pages' names.
    difference_picture(reference, changed, masks).save(SCREENS / f"{name}-difference.png")
    return f"{name}: {count} pixels changed in {changed.getbbox()}; see build/screens/{name}-difference.png"
