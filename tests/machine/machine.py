"""The ROM in QEMU, driven as a user would.

    def test_something(machine):                    # the fixture ends the machine, whatever happens
        machine.add_usb(machine.disk({LOADER: image("payload_app")}))
        machine.variables.set("Timeout", b"\\0\\0")    # read or written while the power is off
        machine.add_driver("chatter_driver")          # tests/machine/images/chatter_driver.cpp
        machine.power_on()
        machine.wait_for_log("payload")               # DebugPrint, and the serial port
        machine.press("delete")                       # QEMU's key names; "shift+f2"
        machine.wait_for_text("Advanced Mode")        # by OCR
        machine.screenshot("name")                    # also kept as build/screens/name.png

A processor exception or a failed assertion in our firmware fails the test at once, with its source line.
"""

import json
import os
import re
import socket
import statistics
import subprocess
import sys
import time
import uuid
from collections import Counter
from pathlib import Path

from PIL import Image, ImageChops, ImageOps

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools"))

import disks  # noqa: E402
import rom  # noqa: E402
import volume  # noqa: E402
from disks import LOADER  # noqa: E402, F401
from qemu import Qemu  # noqa: E402
from variable_store import VariableStore  # noqa: E402

BUILD = ROOT / "build/firmware"
PATIENCE = int(os.environ.get("PATIENCE", 120))  # Seconds. Generous, as the tests run side by side without KVM.
QUIET_WORK_SECONDS = 0.04  # What `work_seconds` gives on an idle machine of eight cores or more.
OCR_SCALE = 2  # Small text reads better enlarged.
VEILED = 96  # The veil leaves the page behind a box darker than this grey, and a box's own texts are all brighter.
SHAPE_CONTRAST = 12  # A button or key differs from what lies around it by more than this, red, green and blue summed.
SMALLEST_SHAPE = (20, 12)  # Width and height: less is a letter, a line or the pointer.
BORDER = 3  # Of a button, which may be drawn brighter than its label; read without it.
LABEL_GAP = 10  # Between the insides of shapes laid out for reading.
KEYBOARD = (0x3C, 0x4C, 0x66)  # The title bar and the edges of the on-screen keyboards.
KEYBOARD_EDGE = 5  # The keys lie this far inside the edges.
NARROWEST_KEYBOARD = 200  # The numeric one; fields of the same colour are as wide, but not as tall as its title bar.
# Seconds that POST counts for DEL where a test sets no countdown of its own: a busy machine may read the key late, and
# a new machine counts only a few seconds.
SETUP_COUNTDOWN = 600
CONSOLES_CONNECTED = "consoles: connected"  # The board's word once the keyboard has its driver.
KEY_NAMES = {" ": "spc", ".": "dot", "-": "minus", "+": "kp_add", "/": "slash", "\n": "ret", "\t": "tab"}


class FirmwareFault(AssertionError):
    pass


def work_seconds():
    """The time that a fixed piece of work takes now, the middle of five tries. QEMU without KVM is slowed as much."""

    def once():
        start, total = time.perf_counter(), 0
        for n in range(400_000):
            total += n * n % 7
        return time.perf_counter() - start

    return statistics.median(once() for _ in range(5))


class Slowdown:
    """How many times slower than an idle machine this one runs, never below 1, so that a fast machine keeps the limits
    as they stand. Measured when the tests start and again at each power-on; it only grows during a run, as a machine
    whose load has just dropped may still be finishing work that it began under it. SLOWDOWN sets a least value."""

    def __init__(self):
        self.factor = float(os.environ.get("SLOWDOWN", 1))
        self.measure()

    def measure(self):
        self.factor = max(self.factor, work_seconds() / QUIET_WORK_SECONDS)
        return self.factor

    def __call__(self, seconds):
        """A time limit or pause, stretched to this machine."""
        return seconds * self.factor


slowdown = Slowdown()


class Dialog(tuple):
    """The part of the screen where boxes open. What shows of the page around a short box does not count."""

    def __new__(cls, left, top, right, bottom):
        return super().__new__(cls, (left, top, right, bottom))


def image(name):
    return (BUILD / f"images/{name}.efi").read_bytes()


def setup_byte(name):
    """The first byte of a field of "Setup", from the tables of its fields that the firmware is built with: setup's
    and the board's."""
    tables = "".join((ROOT / path).read_text() for path in ("platform/contracts/setup_layout.h",
                                                            "board/forms/setup_fields.h"))
    found = re.search(rf"FIELD\({name}, (\d+),", tables)
    assert found, f"Setup has no field {name}"
    return int(found[1])


def plain(text):
    return "".join(character for character in text.lower() if character.isalnum())


def middle(box):
    return (box[0] + box[2]) // 2, (box[1] + box[3]) // 2


def rows_of(boxes):
    """Boxes whose middles are level, each row left to right, the rows top to bottom."""
    rows = []
    for box in sorted(boxes, key=lambda box: middle(box)[1]):
        if rows and abs(middle(rows[-1][0])[1] - middle(box)[1]) <= (box[3] - box[1]) // 2:
            rows[-1].append(box)
        else:
            rows.append([box])
    return [sorted(row) for row in rows]


def distance(picture, other):
    """How far each pixel of one picture lies from the other's in colour, red, green and blue summed, as a grey picture."""
    red, green, blue = ImageChops.difference(picture, other).split()
    return ImageChops.add(ImageChops.add(red, green), blue)


def word_boxes(tsv, at):
    """Tesseract's words, each as (text, (left, top, right, bottom), line), placed on the screen from the corner `at`."""
    found = []
    for row in tsv.splitlines()[1:]:
        fields = row.split("\t")
        if len(fields) == 12 and fields[11].strip():
            x, y, width, height = (int(field) // OCR_SCALE for field in fields[6:10])
            found.append((fields[11], (at[0] + x, at[1] + y, at[0] + x + width, at[1] + y + height), tuple(fields[2:5])))
    return found


def source_line(log, address):
    loaded = [(int(base, 16), name) for name, base in re.findall(r"image (\w+) at (0x\w+)", log)]
    base, name = max((each for each in loaded if each[0] <= address), default=(0, "loader"))
    command = ["llvm-symbolizer-14", "-p", f"--obj={BUILD}/images/{name}.elf", hex(address - base)]
    return subprocess.run(command, capture_output=True, text=True, check=False).stdout.strip()


class Machine(Qemu):
    def __init__(self, folder):
        super().__init__(folder / "flash.rom")
        self.folder = folder
        self.flash.write_bytes((ROOT / "build/out/firmware.rom").read_bytes())
        self.variables = VariableStore(self.flash)
        self.prefix = []  # A command to run QEMU under, such as `ip netns exec NAME`.
        self.process = None
        self._files = None
        self._disk_count = 0
        self._log_seen = 0

    # Building the machine.

    def put_file(self, guid, file):
        """Adds a file to the volume of the first slot, or replaces one."""
        self._files = self._files or volume.read_manifest(ROOT / "resources/volume.txt", BUILD)
        self._files[guid] = file
        with open(self.flash, "r+b") as flash:
            flash.write(rom.slot(self._files.values()))

    def add_driver(self, name):
        """The driver starts after ours."""
        guid = uuid.uuid5(uuid.NAMESPACE_DNS, name)
        self.put_file(guid, volume.driver(guid, image(name)))

    def set_raw_file(self, guid, data):
        self.put_file(guid, volume.file(guid, volume.FREEFORM, [volume.section(volume.RAW, data)]))

    def disk(self, files, **options):
        self._disk_count += 1
        return disks.Disk.create(self.folder / f"disk{self._disk_count}.img", files, **options)

    # Power.

    def power_on(self):
        slowdown.measure()
        self._log_seen = 0
        (self.folder / "log").write_bytes(b"")
        ours, theirs = socket.socketpair()
        log = ["-chardev", f"file,id=log,path={self.folder}/log,append=on,mux=on", "-serial", "chardev:log"]
        log += ["-device", "isa-debugcon,iobase=0x402,chardev=log"]
        control = ["-chardev", f"socket,id=qmp,fd={theirs.fileno()}", "-mon", "chardev=qmp,mode=control"]
        command = [*self.prefix, *self.command(), "-display", "none", *log, *control]
        self.process = subprocess.Popen(command, stdin=subprocess.DEVNULL, pass_fds=[theirs.fileno(), *self.descriptors])
        theirs.close()
        ours.settimeout(slowdown(PATIENCE))
        self._qmp = ours.makefile("rw")
        self._qmp.readline()
        self.qmp("qmp_capabilities")

    def power_off(self):
        """Pulls the plug."""
        if self.process:
            self.process.kill()
            self.process.wait()
            self.process = None

    def restart(self):
        self.power_off()
        self.power_on()

    def enter_setup(self):
        """Powers on and presses DEL until setup starts, within a long countdown unless the test has stored one. The
        keys wait for the keyboard: one that comes while the platform's driver sets it up can make it give up."""
        if self.variables.get("Timeout") is None:
            self.variables.set_words("Timeout", SETUP_COUNTDOWN)
        self.power_on()
        self.wait_until(lambda: CONSOLES_CONNECTED in self.log, "the keyboard")
        self.press_until("delete", lambda: "setup: entered" in self.log)

    def qmp(self, command, **arguments):
        print(json.dumps({"execute": command, "arguments": arguments}), file=self._qmp, flush=True)
        while "event" in (reply := json.loads(self._qmp.readline())):
            pass
        assert "return" in reply, reply
        return reply["return"]

    # Looking.

    @property
    def log(self):
        text = (self.folder / "log").read_text(errors="replace")
        if fault := re.search(r"FAULT at (0x\w+): (.*)\n", text):
            raise FirmwareFault(f"{fault[2]} at {fault[1]}: {source_line(text, int(fault[1], 16))}")
        return text

    def wait_until(self, condition, what="a condition", seconds=PATIENCE, interval=0.05):
        """`seconds` are those of an idle machine, stretched by the measured slowdown."""
        limit = slowdown(seconds)
        deadline = time.monotonic() + limit
        while True:
            log = self.log
            if result := condition():
                return result
            assert self.process.poll() is None, f"QEMU ended while waiting for {what}\n{log[-2000:]}"
            if time.monotonic() > deadline:
                self.screenshot(f"failed-{self.folder.name}")
                raise AssertionError(f"timed out after {limit:.0f} s waiting for {what}\n{log[-2000:]}")
            time.sleep(interval)

    def wait_for_log(self, pattern, **options):
        """Returns the next match, so successive calls also check the order."""
        match = self.wait_until(lambda: re.compile(pattern).search(self.log, self._log_seen), repr(pattern), **options)
        self._log_seen = match.end()
        return match

    def screenshot(self, name=None):
        self.qmp("screendump", filename=str(self.folder / "screen.ppm"))
        picture = Image.open(self.folder / "screen.ppm").convert("RGB")
        if name:
            (ROOT / "build/screens").mkdir(exist_ok=True)
            picture.save(ROOT / f"build/screens/{name}.png")
        return picture

    def still_picture(self, box=None, grabs=10):
        """The screen, or a part of it, as two grabs in a row show it, so never a frame that is being drawn. A part that
        never stands still, such as a moving fan, gives its last grab."""
        last = self.screenshot().crop(box)
        for _ in range(grabs):
            before, last = last, self.screenshot().crop(box)
            if before.tobytes() == last.tobytes():
                break
        return last

    def _ocr(self, box, layout="6", *form):
        """`layout` is tesseract's page segmentation: 6 reads a block of lines, 11 finds words scattered anywhere."""
        grey = self.still_picture(box).convert("L")
        if isinstance(box, Dialog):
            grey = grey.point(lambda level: 0 if level < VEILED else level)
        return self._tesseract(grey, layout, *form)

    def _tesseract(self, grey, layout, *form):
        light = ImageOps.invert(grey)
        light.resize((light.width * OCR_SCALE, light.height * OCR_SCALE), Image.BICUBIC).save(self.folder / "ocr.pgm")
        command = ["tesseract", self.folder / "ocr.pgm", "-", "--psm", layout, "-c", "tessedit_do_invert=0", *form]
        return subprocess.check_output(command, text=True, stderr=subprocess.DEVNULL, env=os.environ | {"OMP_THREAD_LIMIT": "1"})

    def read_screen(self, box=None):
        """The text in a part of the screen, (left, top, right, bottom), or in all of it."""
        return self._ocr(box)

    def words(self, box=None, layout="11"):
        """The words that OCR reads, each as (text, (left, top, right, bottom), line), in the order that it found them.
        Words scattered anywhere by default; a `layout` of 7 reads one line, which spares small numbers far apart."""
        return word_boxes(self._ocr(box, layout, "tsv"), box[:2] if box else (0, 0))

    def shapes(self, box):
        """The filled rectangles in a part of the screen, such as buttons and keys, in rows from the top, each row from the
        left. What lies around them may be a gradient, as behind a focused row: its colour is taken to run evenly along
        each line from the part's left edge to its right edge, where nothing but it may lie."""
        picture = self.still_picture(box)
        width, height = picture.size
        left = picture.crop((0, 0, 1, height)).resize((width, height))
        right = picture.crop((width - 1, 0, width, height)).resize((width, height))
        ramp = Image.linear_gradient("L").rotate(90).resize((width, height))
        odd = distance(picture, Image.composite(right, left, ramp)).point(lambda level: 255 if level > SHAPE_CONTRAST else 0)
        lines, growing, found = odd.tobytes(), [], []
        wide = re.compile(rb"\xff{%d,}" % SMALLEST_SHAPE[0])
        for y in range(height):
            runs, still = [run.span() for run in wide.finditer(lines[y * width : (y + 1) * width])], []
            for start, end in runs:
                # A run goes on the shape above it that it overlaps; rounded corners make the first lines shorter.
                above = next((shape for shape in growing if shape[0] < end and start < shape[2]), None)
                if above:
                    growing.remove(above)
                still.append((min(start, above[0]), above[1], max(end, above[2]), y + 1) if above else (start, y, end, y + 1))
            found += growing
            growing = still
        found += growing
        x, y = box[:2]
        tall = [(x + a, y + b, x + c, y + d) for a, b, c, d in found if d - b >= SMALLEST_SHAPE[1]]
        return [shape for row in rows_of(tall) for shape in row]

    def labels(self, box):
        """The shapes in a part of the screen with what OCR reads on each, as (text, shape). Their insides are read alone,
        one below the other, as a bright border around a label or a neighbour's glyph keeps tesseract from reading it."""
        picture, shapes = self.still_picture(box), self.shapes(box)
        x, y = box[:2]
        insides = [(a - x + BORDER, b - y + BORDER, c - x - BORDER, d - y - BORDER) for a, b, c, d in shapes]
        if not insides:
            return []
        pitch = max(bottom - top for _, top, _, bottom in insides) + LABEL_GAP
        widest = max(right - left for left, _, right, _ in insides)
        reading = Image.new("RGB", (widest + 2 * LABEL_GAP, pitch * len(insides)), picture.getpixel(insides[0][:2]))
        for n, inside in enumerate(insides):
            reading.paste(picture.crop(inside), (LABEL_GAP, n * pitch + LABEL_GAP // 2))
        said = [[] for _ in shapes]
        for word, place, _ in word_boxes(self._tesseract(reading.convert("L"), "6", "tsv"), (0, 0)):
            said[min(middle(place)[1] // pitch, len(shapes) - 1)].append(word)
        return [(" ".join(words), shape) for words, shape in zip(said, shapes)]

    def keyboard(self):
        """The keys of the on-screen keyboard that shows, as {label: middle}, or None: the keyboard is found by its title
        bar, the tallest band of its colour, and its keys by their shapes below it. Enter, which has no letter, is "\\n":
        the last key of the row that Esc begins; the minus, which OCR misses, follows 9 and 0."""
        screen = self.still_picture()
        lines = distance(screen, Image.new("RGB", screen.size, KEYBOARD)).point(lambda level: 255 if level == 0 else 0).tobytes()
        bar_line = re.compile(rb"\xff{%d,}" % NARROWEST_KEYBOARD)
        bars = [(y, run.span()) for y in range(screen.height)
                for run in bar_line.finditer(lines[y * screen.width : (y + 1) * screen.width])]
        if not bars:
            return None
        left, right = Counter(span for _, span in bars).most_common(1)[0][0]
        bar = {y for y, span in bars if span == (left, right)}
        bottom = min(bar)
        while bottom in bar:
            bottom += 1
        edge = bottom
        while edge < screen.height and screen.getpixel((left, edge)) == KEYBOARD:
            edge += 1
        labels = self.labels((left + KEYBOARD_EDGE, bottom + 1, right - KEYBOARD_EDGE, edge - 1))
        keys = {label: middle(shape) for label, shape in labels if label}
        named = {shape: label for label, shape in labels}
        for row in rows_of([shape for _, shape in labels]):
            said = [plain(named[shape]) for shape in row]
            if said[0] == "esc":
                keys["\n"] = middle(row[-1])
            if "-" not in keys and "90" in "".join(said):  # OCR reads nothing on the minus after 9 and 0.
                keys["-"] = middle(row[said.index("0") + 1])
        return keys if "\n" in keys else None

    def field_of(self, prompt, box):
        """The middle of the shape nearest to where OCR reads the prompt, such as the field that it names."""
        place = self.wait_until(lambda: self.place_of(prompt, box), repr(prompt), interval=0.5)
        shapes = [middle(shape) for shape in self.shapes(box)]
        assert shapes, f"no field beside {prompt}"
        return min(shapes, key=lambda at: (at[0] - place[0]) ** 2 + (at[1] - place[1]) ** 2)

    def keys_for(self, text):
        """The keys of the on-screen keyboard, once it shows with a key for each character of the text and Enter."""

        def found():
            keys = self.keyboard()
            return keys if keys and set(text) <= set(keys) else None

        return self.wait_until(found, f"the keys {text!r} on the on-screen keyboard", interval=0.3)

    def label_place(self, text, box):
        """The middle of the shape in a part of the screen whose label reads the text, ignoring blanks, case and marks,
        once it shows, such as a button of a box that is opening."""

        def found():
            return next((middle(shape) for label, shape in self.labels(box) if plain(label) == plain(text)), None)

        return self.wait_until(found, f"a button {text}", interval=0.3)

    def click_label(self, text, box, **options):
        self.click(*self.label_place(text, box), **options)

    def places_of(self, text, box=None, words=None):
        """Where OCR reads the text, as boxes: words that follow each other on a line and spell it, ignoring blanks,
        case and marks, such as the arrow before a link. `words` saves reading the screen again."""
        wanted, words, found = plain(text), words or self.words(box), []
        for first, (_, start, line) in enumerate(words):
            spelt = ""
            for word, end, its_line in words[first:]:
                spelt += plain(word)
                if its_line != line or not wanted.startswith(spelt):
                    break
                if spelt == wanted:
                    found.append((start[0], min(start[1], end[1]), end[2], max(start[3], end[3])))
                    break
        return found

    def place_of(self, text, box=None):
        """The middle of the first place where OCR reads the text, or None."""
        places = self.places_of(text, box)
        return middle(places[0]) if places else None

    def shows(self, text, box=None):
        """Blanks and case are ignored, as OCR is unsure of both."""
        return "".join(text.lower().split()) in "".join(self.read_screen(box).lower().split())

    def wait_for_text(self, text, box=None, **options):
        self.wait_until(lambda: self.shows(text, box), repr(text), interval=0.5, **options)

    def settle(self, quiet=0.4, box=None):
        """Waits until the screen, or a part of it, has stood still."""
        before = None

        def unchanged():
            nonlocal before
            last, before = before, self.screenshot().crop(box).tobytes()
            return last == before

        self.wait_until(unchanged, "the screen to settle", interval=quiet)

    def change(self, act, box=None, seconds=PATIENCE, quiet=0.25):
        """Acts, and waits until the screen, or a part of it, has changed and stands still again. The limit is long, as
        a driver's page may take long to answer, and it only runs out when the effect never comes."""
        before = self.screenshot().crop(box).tobytes()
        act()
        self.wait_until(lambda: self.screenshot().crop(box).tobytes() != before, "the screen to change", seconds)
        self.settle(quiet, box)

    # Acting. Firmware drops type-ahead, so wait for a key's effect before the next. It reads the pointer's state as it
    # polls, so the steps of a click are paced, as slowly as this machine needs.

    def press(self, keys):
        self.qmp("send-key", keys=[{"type": "qcode", "data": key} for key in keys.split("+")], **{"hold-time": 20})

    def press_until(self, keys, condition, **options):
        self.wait_until(lambda: condition() or self.press(keys), f"the effect of {keys}", interval=0.3, **options)

    def type(self, text, pause=0.3):
        for character in text:
            self.press(("shift+" if character.isupper() else "") + KEY_NAMES.get(character, character.lower()))
            time.sleep(slowdown(pause))

    def point_at(self, x, y, screen=(1024, 768)):
        """Needs the tablet."""
        place = zip("xy", (x, y), screen)
        self._input(*({"type": "abs", "data": {"axis": a, "value": (2 * v + 1) * 0x4000 // size}} for a, v, size in place))

    def move_mouse(self, dx, dy):
        self._input(*({"type": "rel", "data": {"axis": axis, "value": value}} for axis, value in zip("xy", (dx, dy))))

    def button(self, down, name="left"):
        self._input({"type": "btn", "data": {"button": name, "down": down}})

    def click(self, x, y, pause=0.3, **options):
        for act in (lambda: self.point_at(x, y, **options), lambda: self.button(True), lambda: self.button(False)):
            act()
            time.sleep(slowdown(pause))

    def drag(self, start, end, steps=6, pause=0.3):
        pause = slowdown(pause)
        self.point_at(*start)
        time.sleep(pause)
        self.button(True)
        for step in range(1, steps + 1):
            time.sleep(pause)
            self.point_at(*(a + (b - a) * step // steps for a, b in zip(start, end)))
        time.sleep(pause)
        self.button(False)
        time.sleep(pause)

    def _input(self, *events):
        self.qmp("input-send-event", events=events)
