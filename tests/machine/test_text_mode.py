"""The boxes and password prompts of POST, and the text-mode application."""

import hashlib
import struct

import pytest

from machine import LOADER, ROOT, image

PASSWORDS = ("QALOVUSetup", "C811FA38-42C8-4579-A9BB-60E94EDDFB34")
DEVICE_MODELS = "5D2C7A61-94E3-4B1F-8A07-E6B3F9142C58"
UPDATE_REQUEST = "96569704-FCF8-4D11-9972-95C0E1FF65B7"
PRIVATE = 3  # Stored, for boot services only.
PLATFORM_RECOVERY = 0x40  # Of "OsIndications".
BOX = (200, 200, 800, 480)  # Holds the middle of 800 x 600 and of 1024 x 768.
PROMPTS_COLUMN = (0, 40, 310, 580)  # Of the text-mode application.


def encoded(password):
    characters = password.upper().ljust(20, "\0")
    return b"".join(struct.pack("<H", ord(c) ^ n * 0xB5A3 & 0xFFFF) for n, c in enumerate(characters, 1))


def is_password_hash(field, password):
    """Whether a stored field is the salted PBKDF2 of the password."""
    form, rounds = struct.unpack_from("<HH", field)
    key = hashlib.pbkdf2_hmac("sha256", password.upper().encode("utf-16-le"), field[4:20], rounds)[:20]
    return form == 0x3150 and rounds > 1000 and field[20:40] == key


def protect(machine, user="", administrator=""):
    fields = b"".join(encoded(password) if password else bytes(40) for password in (user, administrator))
    machine.variables.set(PASSWORDS[0], fields + b"\2", PASSWORDS[1], PRIVATE)
    machine.add_driver("prompt_watcher_driver")


def add_system(machine, loader="payload_app"):
    machine.add_usb(machine.disk({LOADER: image(loader)}))


def answer(machine, prompt, keys, screenshot=None, box=BOX):
    machine.wait_for_text(prompt, box)
    machine.type(keys, pause=0.5)
    if screenshot:
        machine.screenshot(screenshot)
    machine.press("ret")


@pytest.mark.parametrize("way", ["delete", "f2", "f8", "OsIndications", "EnterJyUpdate", "nothing to boot"])
def test_no_way_into_setup_is_open_without_the_password(machine, way):
    protect(machine, administrator="Secret1")
    by_key = way in ("delete", "f2", "f8")
    if way != "nothing to boot":
        add_system(machine)
    if way == "OsIndications":
        machine.variables.set(way, struct.pack("<Q", 1))
    if way == "EnterJyUpdate":
        machine.variables.set(way, b"\1", UPDATE_REQUEST)
    machine.variables.set_words("Timeout", 0xFFFF if by_key else 0)
    machine.power_on()
    if by_key:
        machine.wait_for_log("waiting for keys")
        machine.press(way)
    machine.wait_for_log("watcher: password asked")
    answer(machine, "Enter Password", "secret1", "password-prompt")
    machine.wait_for_log("administrator admitted")
    machine.wait_until(lambda: len(machine.screenshot().getcolors(1 << 24)) > 100, "a graphical screen")
    assert "payload" not in machine.log


def test_three_wrong_passwords_at_post_lock_the_machine(machine):
    protect(machine, user="guest")
    add_system(machine)
    machine.power_on()
    machine.wait_for_text("Enter Password", BOX)
    machine.press("esc")  # Keys typed ahead are kept, so those below come after it.
    for _ in range(3):
        assert "refused" not in machine.log
        machine.type("no\n", pause=0.5)
        machine.wait_for_text("Invalid Password", BOX)
        machine.type("\n", pause=1)
    machine.type("guest\n")
    machine.screenshot("password-locked")
    assert "password refused" in machine.log and "waiting for keys" not in machine.log


@pytest.mark.parametrize("key", ["delete", "f8"])
def test_the_user_password_boots_and_opens_nothing_else(machine, key):
    protect(machine, user="guest", administrator="boss")
    add_system(machine)
    machine.variables.set_words("Timeout", 0xFFFF)
    machine.power_on()
    answer(machine, "Enter Password", "guest")
    machine.wait_for_log("user admitted")
    machine.wait_for_log("waiting for keys")
    machine.press(key)
    machine.wait_for_log("payload: Boot0000")
    assert "setup: entered" not in machine.log
    machine.power_off()
    stored = machine.variables.get(*PASSWORDS)
    assert is_password_hash(stored[:40], "guest") and stored[40:81] == encoded("boss") + b"\2"


def test_a_loader_from_a_stick_can_neither_remove_nor_shorten_the_passwords(machine):
    protect(machine, user="guest", administrator="boss")
    add_system(machine, "password_eraser_app")
    machine.power_on()
    answer(machine, "Enter Password", "guest")
    machine.wait_for_log("eraser: prompt off - ")
    for attempt in ("policy off", "shortened", "deleted", "prompt off"):
        assert f"eraser: {attempt} - Write Protected" in machine.log, attempt
    machine.power_off()
    assert machine.variables.get(*PASSWORDS)[40:] == encoded("boss") + b"\2"
    assert machine.variables.get("SkipPostPassword", DEVICE_MODELS) == b"\0"


def test_the_user_password_opens_no_flash_utility_that_the_operating_system_asked_for(machine):
    protect(machine, user="guest", administrator="boss")
    machine.variables.set("SkipPostPassword", b"\1", DEVICE_MODELS, PRIVATE)  # "Password Check": Setup Only.
    update = (ROOT / "build/out/update.CAP").read_bytes()
    machine.add_usb(machine.disk({LOADER: image("payload_app"), "update.CAP": update}))
    machine.variables.set("OsIndications", struct.pack("<Q", PLATFORM_RECOVERY))
    machine.power_on()
    answer(machine, "Enter Password", "guest")
    machine.wait_for_log("user admitted")
    machine.wait_for_log("payload: Boot0000")
    machine.screenshot("recovery-at-the-user-level")
    assert machine.log.count("image flash at") == 1  # The one in the ROM, and none from the stick.


def test_with_nothing_to_boot_the_user_level_is_told_so_and_invited_to_press_no_key(machine):
    protect(machine, user="guest", administrator="boss")
    machine.variables.set_words("Timeout", 0)
    machine.power_on()
    answer(machine, "Enter Password", "guest")
    machine.wait_for_log("user admitted")
    machine.wait_for_text("No option to boot to")
    machine.screenshot("nothing-to-boot-at-the-user-level")
    assert not machine.shows("DEL")


def test_a_locked_drive_is_opened_before_the_boot(machine):
    salt = bytes(8)
    user, master = (hashlib.sha256(salt + password.ljust(32, b"\0")).digest() for password in (b"ABC", b"KEY"))
    machine.variables.set("VaultDrive", salt + user + master, DEVICE_MODELS, PRIVATE)
    machine.add_driver("prompt_watcher_driver")
    add_system(machine)
    machine.power_on()
    answer(machine, "Enter User password:", "abc", "drive-prompt")
    machine.wait_for_log("drive prompt ended")
    machine.wait_for_log("payload: Boot0000")


def test_another_driver_uses_the_boxes(machine):
    machine.add_driver("boxes_driver")
    machine.power_on()
    for name, text, keys, result in (
        ("menu", "to boot using defaults", ["down", "ret"], "picked 3"),
        ("message", "The fan has stopped", ["right", "ret"], "answer 1"),
        ("text", "WARNING", ["1", "a", "shift+1", "2", "ret"], 'typed "12" - Success'),
        ("progress", "Testing the second module", ["esc"], "skipped"),
    ):
        machine.wait_for_text(text, BOX)
        for key in keys:
            machine.settle(box=BOX)
            machine.screenshot(f"post-box-{name}")
            machine.press(key)
        machine.wait_for_log(f"boxes: {result}")


def test_the_text_mode_application_that_a_stick_starts_cannot_store_a_password(machine):
    """It is a loader like any other, so it finds the passwords read-only."""
    add_system(machine, "text_setup_app")
    machine.variables.set_words("Timeout", 0)
    machine.power_on()
    machine.wait_for_text("BIOS Utility", (0, 0, 800, 24))
    machine.screenshot("text-setup")
    for key in ("end", "ret"):  # Security, and the administrator's password there.
        machine.change(lambda: machine.press(key), PROMPTS_COLUMN)  # Left of the clock, which never stands still.
    machine.press("ret")
    title = (312, 271, 488, 291)
    answer(machine, "Create New Password", "abc", "text-setup-password", title)
    answer(machine, "Confirm New Password", "abc", box=title)
    machine.settle(1)
    machine.press("f10")
    machine.wait_for_log("text setup: ended - ")
    machine.power_off()
    assert machine.variables.get(*PASSWORDS)[:80] == bytes(80)
