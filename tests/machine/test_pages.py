"""The start page with the shell, the clock and a password by the pointer, and a language with wide glyphs."""

import re

from advanced_mode import AdvancedMode
from machine import Dialog, middle
from test_text_mode import PASSWORDS, is_password_hash

TILES = (90, 275, 934, 432)
SHELL_EDGE = (0, 0, 50, 300)
CLOCK, DATE = (0, 40, 200, 80), (14, 42, 92, 60)  # The clock and the date beside it, at the top left of every page.
PROMPT = (200, 670, 824, 730)
PASSWORD_PROMPTS, SAVE_BOX = (200, 300, 480, 400), (240, 285, 780, 315)
DIALOG = Dialog(200, 230, 830, 640)


def enter_with_tablet(machine):
    machine.add_usb_device("usb-tablet")
    return AdvancedMode(machine).enter()


def open_administrator_password(setup):
    setup.open_tab("Main")
    setup.focus("Security")
    setup.press("ret")
    setup.focus("Administrator Password")
    setup.press("ret")
    setup.machine.wait_for_text("Create New Password", PASSWORD_PROMPTS)


def install_password_and_press_f10(machine):
    """Into the two fields, the first of which has the focus."""
    machine.type("Guard1\n", pause=0.5)
    machine.type("guard1\n", pause=0.5)
    machine.press("ret")
    machine.wait_for_text("Installed")
    machine.press("f10")


def test_the_shell_starts_from_its_tile_and_setup_comes_back_after_a_reset(machine):
    """The shell could have changed the passwords had they not been locked, and setup can only store them again after
    a reset."""
    setup = enter_with_tablet(machine)
    setup.click_tab("Exit")
    setup.press("end", "ret", "ret")
    shell_tile = machine.wait_until(lambda: machine.place_of("UEFI Shell", TILES), "the shell's tile")
    machine.point_at(*shell_tile)
    machine.wait_for_text("Boot Order", TILES)
    machine.point_at(0, 0)
    machine.settle()
    machine.screenshot("start-page")

    machine.click(*shell_tile)
    machine.wait_for_log("image shell")
    # Only the prompt is yellow at the left edge; a key skips the count-down before it.
    machine.press_until("esc", lambda: any(r > 200 and b < 50 for r, _, b in machine.screenshot().crop(SHELL_EDGE).getdata()))
    machine.type("exit")
    machine.press("ret")
    machine.wait_for_log("read-only until the next reset, which opens setup")
    machine.wait_for_log("firmware version")
    machine.wait_for_log("setup: entered")
    machine.wait_for_text("Main")
    machine.screenshot("setup-after-the-shell")


def test_the_year_is_set_with_the_on_screen_keyboard(machine):
    enter_with_tablet(machine)
    # Read until OCR finds the time, which one reading of a busy machine's screen may miss. OCR may also split the time
    # around a 1, as in "14:1" "9" or "01" "'1" "4", so the first word that holds its hours is what is clicked.
    time = machine.wait_until(
        lambda: [box for word, box, _ in machine.words(CLOCK) if re.match(r"\d\d?(:|$)", word)], "the clock")
    machine.click(*middle(time[0]))
    machine.wait_for_text("Time setting")
    machine.click(*machine.field_of("Year", DIALOG))
    keys = machine.keys_for("2031")
    machine.screenshot("keyboard")
    for key in "2031\n":
        machine.click(*keys[key])
    machine.click_label("Save", DIALOG)
    machine.wait_for_text("2031", DATE)


def test_a_password_is_stored_hashed_as_it_was_shown_beside_the_on_screen_keyboard(machine):
    open_administrator_password(enter_with_tablet(machine))
    machine.click(*machine.field_of("Create New Password", DIALOG))
    machine.settle()
    machine.type("abc")
    machine.screenshot("password-keyboard")
    machine.press("esc")
    machine.settle()
    install_password_and_press_f10(machine)
    machine.wait_for_text("Save configuration and reset?", SAVE_BOX)
    machine.press("ret")
    machine.wait_for_log(r"(?s)image setup at.*image setup at")
    machine.power_off()

    assert is_password_hash(machine.variables.get(*PASSWORDS)[40:80], "guard1")


def test_shift_tab_steps_back_in_the_password_box_and_the_save_box_tells_of_the_password(machine):
    open_administrator_password(AdvancedMode(machine).enter())
    machine.settle()
    for _ in range(3):  # The second field, OK, Cancel.
        machine.change(lambda: machine.press("tab"), DIALOG)
    machine.change(lambda: machine.press("shift+tab"), DIALOG)
    machine.press("ret")  # OK, with both fields empty.
    machine.wait_for_text("Invalid Password", DIALOG)
    machine.press("ret")
    machine.wait_for_text("Create New Password", PASSWORD_PROMPTS)
    machine.settle()
    install_password_and_press_f10(machine)
    machine.wait_for_text("Other settings have changed.", DIALOG)
    machine.screenshot("save-box-other-changes")


def test_last_modified_names_a_save_of_a_password_alone(machine):
    open_administrator_password(AdvancedMode(machine).enter())
    machine.settle()
    install_password_and_press_f10(machine)
    machine.wait_for_text("Other settings have changed.", DIALOG)
    machine.press("ret")
    machine.wait_for_log(r"(?s)image setup at.*image setup at")
    machine.power_off()
    log = machine.variables.get("BiosEventLog").decode("utf-16-le").split("\0")
    assert log[1:3] == ["Other settings have changed.", ""], log


def test_post_has_glyphs_for_japanese(machine):
    machine.variables.set("PlatformLang", b"ja-JP\0")
    machine.variables.set("Timeout", b"\xff\xff")
    machine.power_on()
    machine.wait_until(lambda: machine.screenshot().crop(PROMPT).getbbox(), "the prompt")
    machine.settle(0.5, PROMPT)  # Drawn in full: the count-down is endless.
    left, _, right, _ = machine.screenshot("post-japanese").crop(PROMPT).getbbox()
    # 19 narrow cells and 13 wide ones; a glyph that is missing takes a narrow cell or none.
    assert 350 <= right - left <= 360
