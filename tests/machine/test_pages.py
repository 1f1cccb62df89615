"""The start page with the shell, the clock and a password by the pointer, and a language with wide glyphs."""

from advanced_mode import AdvancedMode
from test_text_mode import PASSWORDS, is_password_hash

SHELL_TILE, TILES = (512, 340), (90, 275, 934, 432)
SHELL_EDGE = (0, 0, 50, 300)
CLOCK, YEAR_FIELD, SAVE, DATE = (80, 58), (590, 362), (585, 540), (14, 42, 92, 60)
PROMPT = (200, 670, 824, 730)
# The middle of each key of the numeric keyboard, where it first comes up.
KEYS = {"2": (481, 700), "0": (481, 740), "3": (525, 700), "1": (437, 700), "\n": (580, 740)}
NEW_PASSWORD_FIELD, PASSWORD_PROMPTS, SAVE_BOX = (640, 325), (200, 300, 480, 400), (240, 285, 780, 315)


def enter_with_tablet(machine):
    machine.add_usb_device("usb-tablet")
    return AdvancedMode(machine).enter()


def test_the_shell_starts_from_its_tile_and_returns_to_a_whole_screen(machine):
    setup = enter_with_tablet(machine)
    setup.click_tab("Exit")
    setup.press("end", "ret", "ret")
    machine.point_at(*SHELL_TILE)
    machine.wait_for_text("Boot Order", TILES)
    machine.point_at(0, 0)
    machine.settle()
    before = machine.screenshot("start-page").crop((0, 440, 1024, 768))

    machine.click(*SHELL_TILE)
    machine.wait_for_log("image shell")
    # Only the prompt is yellow at the left edge; a key skips the count-down before it.
    machine.press_until("esc", lambda: any(r > 200 and b < 50 for r, _, b in machine.screenshot().crop(SHELL_EDGE).getdata()))
    machine.type("exit")
    machine.press("ret")
    machine.wait_for_text("Boot Order", TILES)
    assert machine.screenshot().crop((0, 440, 1024, 768)) == before


def test_the_year_is_set_with_the_on_screen_keyboard(machine):
    enter_with_tablet(machine)
    machine.click(*CLOCK)
    machine.wait_for_text("Time setting")
    machine.click(*YEAR_FIELD)
    machine.wait_until(lambda: machine.screenshot("keyboard").getpixel((512, 575)) == (0x3C, 0x4C, 0x66), "the keyboard")
    for key in "2031\n":
        machine.click(*KEYS[key])
    machine.click(*SAVE)
    machine.wait_for_text("2031", DATE)


def test_a_password_is_stored_hashed_as_it_was_shown_beside_the_on_screen_keyboard(machine):
    setup = enter_with_tablet(machine)
    setup.open_tab("Main")
    setup.focus("Security")
    setup.press("ret")
    setup.focus("Administrator Password")
    setup.press("ret")
    machine.wait_for_text("Create New Password", PASSWORD_PROMPTS)
    machine.click(*NEW_PASSWORD_FIELD)
    machine.settle()
    machine.type("abc")
    machine.screenshot("password-keyboard")
    machine.press("esc")
    machine.settle()
    machine.type("Guard1\n", pause=0.5)
    machine.type("guard1\n", pause=0.5)
    machine.press("ret")
    machine.wait_for_text("Installed")
    machine.press("f10")
    machine.wait_for_text("Save configuration and reset?", SAVE_BOX)
    machine.press("ret")
    machine.wait_for_log(r"(?s)image setup at.*image setup at")
    machine.power_off()

    assert is_password_hash(machine.variables.get(*PASSWORDS)[40:80], "guard1")


def test_post_has_glyphs_for_japanese(machine):
    machine.variables.set("PlatformLang", b"ja-JP\0")
    machine.variables.set("Timeout", b"\xff\xff")
    machine.power_on()
    machine.wait_until(lambda: machine.screenshot().crop(PROMPT).getbbox(), "the prompt")
    machine.settle(0.5, PROMPT)  # Drawn in full: the count-down is endless.
    left, _, right, _ = machine.screenshot("post-japanese").crop(PROMPT).getbbox()
    # 19 narrow cells and 13 wide ones; a glyph that is missing takes a narrow cell or none.
    assert 350 <= right - left <= 360
