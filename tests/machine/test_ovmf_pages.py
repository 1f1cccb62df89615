"""The platform's own pages that build themselves as they are used: an iSCSI attempt added on the network card, and a
platform key enrolled from a file by the pointer alone, in the platform's own file browser, after which Secure Boot can be
attempted; and one enrolled and deleted by the keys alone on a low screen, in German."""

import subprocess
import uuid

from advanced_mode import ACCENT, PAGE, ROW_HALF, SMALLEST_ROW, TAB_STRIP, WAY_BACK, AdvancedMode, alike
from machine import middle, slowdown
from variable_store import GLOBAL

INITIATOR = "iqn.norv.test"
TARGET = "iqn.norv.target"
NETWORK_STACK = "D1405D16-7AFC-4695-BB12-41459D3695A2"
PROMPT_X = 24
LINK_MARK = 24  # The width of the mark before the prompt of a row that Enter picks.
# The first two rows of the Secure Boot page: the state, and whether to attempt it; the two rows of the PK page.
STATE_ROW, ATTEMPT_ROW = (20, 152, 810, 184), (20, 184, 480, 214)
ENROLL_ROW, DELETE_ROW = (44, 156, 480, 190), (20, 194, 480, 228)
DIMMED = 0x80  # No pixel of a greyed prompt is brighter.
FOOTER = (0, 704, 1024, 744)  # The dashboard's buttons.
ASIDE = (930, 660)  # Below the readings, where a click would do nothing.
BOX = (0, 228, 1024, 408)  # A box that opens over the page.
KEY_OWNER = "6b1d3f52-9c4e-4a7b-8d20-3e5f7a9cc1b6"
OWNER_AT = 28  # In a list of signatures, the first one's owner follows the list's type and three sizes.
HELP_LINE = (40, 590, 830, 690)  # Below the page, the focused row's help.


def type_into_row(setup, text):
    for character in text:
        setup.change(lambda: setup.machine.type(character, pause=0), quiet=0)
    setup.machine.press("ret")


def open_iscsi(setup):
    setup.open_tab("Advanced")
    setup.press("end")
    setup.open("iSCSI Configuration", "up")
    return setup


def test_an_iscsi_attempt_added_on_the_network_card_is_listed_and_kept(machine):
    machine.add_network()
    machine.variables.set("NetworkStackVar", b"\1" + bytes(7), NETWORK_STACK)  # IPv4 on, for the card to be bound.
    setup = open_iscsi(AdvancedMode(machine).enter())
    setup.focus("iSCSI Initiator Name")  # The card's attempts need a name for the board first.
    type_into_row(setup, INITIATOR)
    setup.open("Add an Attempt")
    setup.open("MAC")
    setup.focus("Target Name")
    type_into_row(setup, TARGET)
    setup.open("Save Changes")
    assert "MAC" in setup.focused()  # The attempt's page closed itself, as its driver asked.
    setup.press("esc")
    machine.screenshot("iscsi-listed")
    assert machine.shows("Attempt 1", PAGE)
    machine.power_off()

    setup = open_iscsi(AdvancedMode(machine).enter())
    setup.open("Attempt 1")
    setup.focus("Target Name")
    machine.screenshot("iscsi-kept")
    top, bottom = setup.focus_band()
    assert machine.shows(TARGET, (510, top, 810, bottom))  # In the value's field.


def self_signed_certificate(folder):
    """A platform key of our own, as DER."""
    command = ["openssl", "req", "-new", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "30", "-outform", "DER"]
    command += ["-subj", "/CN=NORV test platform key", "-keyout", folder / "pk.key", "-out", folder / "pk.cer"]
    subprocess.run(command, check=True, capture_output=True)
    return (folder / "pk.cer").read_bytes()


def is_greyed(machine, row):
    """Whether the row's prompt is drawn in the colour of what cannot be changed."""
    return max(machine.screenshot().crop(row).convert("L").getdata()) < DIMMED


def has_link_mark(machine, prompt, page=PAGE):
    """Whether the row of this prompt bears the mark of a row that Enter picks, in the focus colour, where the prompt of
    any other row begins."""
    place = machine.place_of(prompt, page)
    assert place, f"no row {prompt}"
    return in_focus_colour(machine.screenshot().crop((PROMPT_X, place[1] - ROW_HALF, PROMPT_X + LINK_MARK,
                                                      place[1] + ROW_HALF)))


def in_focus_colour(picture):
    """Whether some pixel has the colour of the focus, or nearly, as the edges of a thin line drawn in it have."""
    return any(red < 0x80 and green > 0xC0 and blue > 0xC0 for red, green, blue in picture.getdata())


def rows_of(setup):
    return setup.machine.read_screen((PROMPT_X - 4, PAGE[1] + 40, 480, PAGE[3]))


def click_row(setup, prompt):
    """Clicks the prompt of a row that is in sight, and then points beside the page, so that the cursor hides no row of
    the page that opens."""
    def place():  # OCR reads the focused row, the first of a page that opens, best on its own.
        band = setup.focus_band()
        if band and alike(setup.machine.read_screen((20, band[0], 500, band[1])), prompt):
            return setup.prompt_place()
        return setup.machine.place_of(prompt, PAGE)

    setup.click(*setup.machine.wait_until(place, repr(prompt), interval=0.5))
    setup.machine.point_at(*ASIDE)


def reach_by_pointer(machine):
    """From the dashboard that a new machine starts on, by its button."""
    setup = AdvancedMode(machine)
    machine.wait_until(lambda: machine.place_of("Advanced Mode(F7)", FOOTER), "the dashboard", interval=0.5)
    machine.click(*machine.place_of("Advanced Mode(F7)", FOOTER))
    machine.wait_until(setup.focus_band, "Advanced Mode")
    return setup


def test_secure_boot_can_be_attempted_once_a_platform_key_is_enrolled_from_a_file_by_pointer(machine, tmp_path):
    certificate = self_signed_certificate(tmp_path)
    machine.add_usb_device("usb-tablet")
    machine.add_usb(machine.disk({"PK.cer": certificate}))
    machine.enter_setup()
    setup = reach_by_pointer(machine)
    setup.click_tab("Advanced")
    setup.focus("Secure Boot Configuration", wheel="wheel-down")
    setup.click_prompt()
    machine.wait_for_text("Attempt Secure Boot", ATTEMPT_ROW)
    machine.screenshot("secure-boot-without-a-key")
    assert is_greyed(machine, ATTEMPT_ROW)
    setup.focus("Current Secure Boot State", wheel="wheel-up")  # A text, which takes the focus for its help.
    machine.wait_for_text("enabled or disabled", HELP_LINE)
    machine.screenshot("secure-boot-state-help")

    setup.focus("Secure Boot Mode", wheel="wheel-down")
    setup.click_value()
    machine.screenshot("secure-boot-modes")
    setup.click_option("Custom Mode")
    for prompt in ("Custom Secure Boot Options", "PK Options", "Enroll PK", "Enroll PK Using File"):
        click_row(setup, prompt)
    machine.wait_for_text("File Explorer", WAY_BACK)
    machine.screenshot("secure-boot-file-explorer")
    click_row(setup, "DATA")  # The stick's volume.
    machine.wait_for_text("PK.cer", PAGE)
    machine.screenshot("secure-boot-files")
    assert has_link_mark(machine, "PK.cer")  # A file is picked as a folder is, and looks it.
    click_row(setup, "PK.cer")
    machine.wait_until(lambda: "PK.cer" in rows_of(setup), "the file chosen")
    machine.screenshot("secure-boot-file-chosen")
    click_row(setup, "Commit Changes and Exit")
    click_row(setup, "PK Options")  # Read again: a key is there to be deleted, and none to be enrolled.
    machine.wait_for_text("Delete Pk", DELETE_ROW)
    machine.screenshot("secure-boot-committed")
    assert not is_greyed(machine, DELETE_ROW) and is_greyed(machine, ENROLL_ROW)

    for _ in range(2):
        setup.click_way_back()
    machine.wait_for_text("Attempt Secure Boot", ATTEMPT_ROW)
    machine.screenshot("secure-boot-with-a-key")
    assert not is_greyed(machine, ATTEMPT_ROW)
    assert machine.shows("Current Secure Boot State Enabled", STATE_ROW)
    click_row(setup, "Reset Secure Boot Keys")  # The driver's own box, asked for from the browser, says No.
    machine.wait_for_text("Are you sure?", BOX)
    machine.screenshot("secure-boot-reset-keys")
    setup.click_label("No", BOX)
    machine.wait_until(lambda: not machine.shows("Are you sure?", BOX), "the box to close")
    assert machine.shows("Current Secure Boot State Enabled", STATE_ROW)

    # Deleting the key: the driver asks on its own console and reads the answer itself, from setup's keyboard.
    setup.click_value("Secure Boot Mode")  # Back to the standard mode since the key came.
    setup.click_option("Custom Mode")
    # A key exchange key from the same file, owned by a GUID typed on the on-screen keyboard as briskly as a hand does.
    for prompt in ("Custom Secure Boot Options", "KEK Options", "Enroll KEK", "Enroll KEK using File"):
        click_row(setup, prompt)
    machine.wait_for_text("File Explorer", WAY_BACK)
    click_row(setup, "DATA")
    click_row(setup, "PK.cer")
    click_row(setup, "Signature GUID")
    machine.wait_until(lambda: alike(setup.focused(), "Signature GUID"), "the owner's row focused")
    field, = setup.row_shapes()  # An empty box, which OCR cannot find by its value.
    setup.type_on_screen(KEY_OWNER, middle(field))
    machine.wait_until(lambda: machine.keyboard() is None, "the keyboard to go")
    machine.screenshot("secure-boot-key-owner-typed")
    click_row(setup, "Commit Changes and Exit")
    click_row(setup, "PK Options")
    machine.wait_for_text("Delete Pk", DELETE_ROW)
    assert alike(setup.focused_still(), "Delete Pk")  # The first row that can be changed.
    setup.click_switch_on()
    keys = machine.keys_for("y")
    machine.screenshot("secure-boot-delete-pk-asked")
    for kept in ("Otherwise keep the PK", "Search on FAQ"):  # The keyboard leaves the help and the bar in sight.
        assert machine.shows(kept), kept
    machine.click(*keys["y"])
    machine.wait_until(lambda: machine.keyboard() is None, "the keyboard to go")
    machine.screenshot("secure-boot-pk-deleted")
    click_row(setup, "Secure Boot Configuration")  # The driver has left its pages, as it said.
    machine.wait_for_text("Attempt Secure Boot", ATTEMPT_ROW)
    machine.screenshot("secure-boot-without-a-key-again")
    assert is_greyed(machine, ATTEMPT_ROW)  # In setup mode again.
    assert machine.shows("Current Secure Boot State Disabled", STATE_ROW)
    machine.power_off()
    assert machine.variables.get("PK", GLOBAL) is None
    key_exchange_keys = machine.variables.get("KEK", GLOBAL)
    assert certificate in key_exchange_keys
    assert key_exchange_keys[OWNER_AT : OWNER_AT + 16] == uuid.UUID(KEY_OWNER).bytes_le  # Each digit once.


class LowScreen:
    """Advanced Mode at 1024 x 600, where every height of the page is scaled, found by its focus band and read by OCR;
    by keys alone."""

    SCALE = 600 / 768
    PAGE = (0, round(PAGE[1] * SCALE), PAGE[2], round(PAGE[3] * SCALE))
    TAB_STRIP = (0, round(TAB_STRIP[1] * SCALE), TAB_STRIP[2], round(TAB_STRIP[3] * SCALE))

    def __init__(self, machine):
        self.machine = machine

    def focused(self):
        """The prompt of the row in the focus band, or None while there is none."""
        screen = self.machine.still_picture()
        lit = [y for y in range(self.PAGE[1], self.PAGE[3]) if screen.getpixel((1, y)) == ACCENT]
        if not lit or lit[-1] - lit[0] < SMALLEST_ROW * self.SCALE:
            return None
        return self.machine.read_screen((20, lit[0], 500, lit[-1]))

    def reach(self):
        """From the dashboard, where F7 may be dropped while it is busy."""
        self.machine.wait_until(lambda: self.focused() or self.machine.press("f7"), "Advanced Mode",
                                interval=slowdown(3))
        return self

    def open_tab(self, name):
        """Steps right until the tab of this name is the open one, whose name is drawn in the focus colour."""
        def open_now():
            places = self.machine.places_of(name, self.TAB_STRIP)
            return places and in_focus_colour(self.machine.screenshot().crop(places[0]))

        self.machine.press_until("right", open_now)
        self.machine.wait_until(self.focused, "the tab's page")

    def focus(self, prompt, key="down"):
        while not alike(seen := self.machine.wait_until(self.focused, "a focused row"), prompt):
            self.machine.press(key)
            self.machine.wait_until(lambda: self.focused() not in (seen, None), f"the focus to leave {seen.strip()!r}")

    def press(self, key):
        """Presses the key, and waits until the page shows its effect."""
        seen = self.machine.screenshot().crop(self.PAGE).tobytes()
        self.machine.press(key)
        changed = lambda: self.machine.screenshot().crop(self.PAGE).tobytes() != seen  # noqa: E731
        self.machine.wait_until(changed, f"the effect of {key}")

    def open(self, prompt, key="down"):
        self.focus(prompt, key)
        self.press("ret")


def test_a_platform_key_is_enrolled_from_a_file_and_deleted_by_keys_in_german_on_a_low_screen(machine, tmp_path):
    certificate = self_signed_certificate(tmp_path)
    machine.display = "VGA"
    machine.add_usb_device("usb-tablet")  # The on-screen keyboard comes with the driver's question.
    machine.add_usb(machine.disk({"PK.cer": certificate}))
    machine.variables.set("PlatformLang", b"de-DE\0")
    machine.enter_setup()
    setup = LowScreen(machine).reach()
    setup.open_tab("Erweitert")
    machine.press("end")
    setup.open("Secure Boot Configuration", "up")
    setup.focus("Secure Boot Mode")
    for key in ("ret", "down", "ret"):  # The list of modes opens below, and the second is chosen.
        setup.press(key)
    machine.wait_for_text("Custom Secure Boot Options", setup.PAGE)
    for prompt in ("Custom Secure Boot Options", "PK Options", "Enroll PK", "Enroll PK Using File", "DATA"):
        setup.open(prompt)
    machine.wait_for_text("PK.cer", setup.PAGE)
    setup.press("down")  # From the first row, which names a new file, to the one that names a new folder.
    machine.screenshot("secure-boot-files-600")
    assert has_link_mark(machine, "PK.cer", setup.PAGE)
    machine.press("down")  # Past the gap that the driver leaves before its files.
    machine.wait_until(lambda: alike(setup.focused() or "", "PK.cer"), "the file focused")
    setup.open("PK.cer")
    machine.wait_for_text("Commit Changes and Exit", setup.PAGE)
    setup.open("Commit Changes and Exit")
    setup.open("PK Options")
    # The first row that can be changed: a key is there to be deleted, and none to be enrolled.
    assert alike(machine.wait_until(setup.focused, "a focused row"), "Delete Pk")
    machine.press("ret")
    machine.wait_until(machine.keyboard, "the on-screen keyboard")
    machine.screenshot("secure-boot-delete-pk-asked-600")
    # The keyboard leaves the question, the help and the bar in sight, though there is no room under the question.
    for kept in ("Are you sure", "Otherwise keep the PK", "In den FAQ suchen"):
        assert machine.shows(kept), kept
    machine.press("y")
    machine.wait_until(lambda: machine.keyboard() is None, "the keyboard to go")
    machine.screenshot("secure-boot-pk-deleted-600")
    machine.power_off()
    assert machine.variables.get("PK", GLOBAL) is None
