"""Firmware updates from a USB drive, on the emulated flash chip."""

import io
import os
import struct

from PIL import Image

import capsule
import rom
import volume
from advanced_mode import AdvancedMode
from machine import CONSOLES_CONNECTED, LOADER, ROOT, Dialog, image

DIALOG = Dialog(200, 229, 850, 579)
CAPSULE_ON_DISK, PLATFORM_RECOVERY = 0x04, 0x40
SECOND_VOLUME = rom.SLOT_SIZE + volume.BLOCK
POWER_CUTS = int(os.environ.get("POWER_CUTS", 4))
KEPT_COUNTDOWN = 700  # Seconds: not a default, so only an update that keeps the settings keeps it, and DEL has time.


def release():
    return (ROOT / "build/out/update.CAP").read_bytes()


def tampered():
    return release()[:-1] + bytes([release()[-1] ^ 1])


def deliver_on_disk(machine, stick, file):
    stick.write({"EFI/UpdateCapsule/update.CAP": file})
    machine.variables.set("OsIndications", struct.pack("<Q", CAPSULE_ON_DISK))


def answer(machine, text, name=None):
    machine.wait_for_text(text, DIALOG)
    machine.screenshot(name)
    machine.press("ret")


def confirm_update(machine, name=None):
    """The question opens on No, which cannot harm."""
    machine.wait_for_text("Ver. 5221", DIALOG)
    machine.screenshot(name)
    machine.press("left")
    machine.press("ret")


def open_file_list(machine):
    setup = AdvancedMode(machine).enter()
    setup.open_tab("Tool")
    setup.open("BIOS Update Utility")
    machine.wait_for_text("update method", DIALOG)
    setup.press("ret")  # Picks the storage devices.
    machine.screenshot("flash-method")
    setup.press("ret", "ret")  # Goes on with them, and takes the first drive.
    return setup


def test_an_update_from_a_folder_keeps_the_settings(machine):
    machine.add_usb(machine.disk({"BIOS/update.CAP": release()}))
    machine.variables.set_words("Timeout", KEPT_COUNTDOWN)
    open_file_list(machine).press("ret", "down")  # Into the folder, and past its link to the parent.
    machine.screenshot("flash-files")
    machine.press("ret")
    answer(machine, "read this file")
    confirm_update(machine, "flash-question")

    machine.wait_until(lambda: blocks_written(machine) > 200, "the flash to be under way")
    machine.screenshot("flash-progress")
    machine.press("esc")
    machine.wait_for_log("flash: ended with 0")
    machine.wait_for_text("Update successfully", DIALOG)
    machine.wait_for_log("firmware version 5221")
    machine.wait_until(lambda: machine.log.count(CONSOLES_CONNECTED) == 2, "the keyboard")
    machine.press_until("delete", lambda: machine.log.count("setup: entered") == 2)
    machine.wait_for_text("5221")
    machine.power_off()
    assert machine.flash.read_bytes()[SECOND_VOLUME:].startswith(release()[capsule.IMAGE_OFFSET :])
    assert machine.variables.words("Timeout") == [KEPT_COUNTDOWN]


def blocks_written(machine):
    with open(machine.flash, "rb") as flash:
        flash.seek(SECOND_VOLUME)
        return len(flash.read(rom.SLOT_SIZE - volume.BLOCK).rstrip(volume.ERASED)) // volume.BLOCK


def test_the_machine_starts_after_a_power_cut_at_any_point(machine):
    stick = machine.add_usb(machine.disk({LOADER: image("payload_app")}))
    machine.variables.set_words("Timeout", 0)
    deliver_on_disk(machine, stick, release())
    blocks = len(release()[capsule.IMAGE_OFFSET :].rstrip(volume.ERASED)) // volume.BLOCK

    # The file holds at each moment what the chip would keep, so one update gives every cut.
    machine.power_on()
    chips = []
    for cut in range(1, POWER_CUTS + 1):
        machine.wait_until(lambda: blocks_written(machine) >= blocks * cut // POWER_CUTS, interval=0.002)
        if cut == POWER_CUTS:
            machine.wait_for_log("flash: ended with 0")
        machine.qmp("stop")
        chips.append(machine.flash.read_bytes())
        machine.qmp("cont")

    versions = []
    for chip in chips:
        machine.power_off()
        machine.flash.write_bytes(chip)
        machine.power_on()
        versions.append(machine.wait_for_log(r"firmware version (\d+)\n")[1])
        machine.wait_for_log("payload")
    assert versions == sorted(versions) and versions[0] == "5220" and versions[-1] == "5221"


def test_a_tampered_capsule_is_refused_and_leaving_resets(machine):
    deliver_on_disk(machine, machine.add_usb(machine.disk({})), tampered())
    machine.power_on()
    answer(machine, "Update failed")
    assert machine.log.count("image flash at") == 1
    machine.settle()
    machine.press("esc")
    answer(machine, "want to leave")
    machine.wait_for_log("firmware version 5220")
    machine.wait_for_log("firmware version 5220")


def test_a_chip_that_cannot_be_written_leaves_the_page_usable(machine):
    machine.add_usb(machine.disk({"update.CAP": release()}))
    machine.write_protected = True
    open_file_list(machine)
    machine.press("ret")
    answer(machine, "read this file")
    confirm_update(machine)
    answer(machine, "BIOS update failed", "flash-failed")
    machine.settle()
    machine.press("esc")
    machine.wait_for_text("want to leave", DIALOG)


def test_a_screenshot_names_the_drives_by_their_labels_and_a_write_protected_one_as_such(machine):
    protected = machine.add_usb(machine.disk({}, label="WORK"), read_only=True)
    machine.add_usb(machine.disk({}, label="HOLIDAY"))
    machine.variables.set("OsIndications", struct.pack("<Q", PLATFORM_RECOVERY))
    machine.power_on()
    machine.wait_for_text("Select or Load")
    machine.settle()
    machine.press("f12")
    machine.wait_for_text("select the USB", DIALOG)
    machine.wait_until(lambda: machine.place_of("WORK", DIALOG) and machine.place_of("HOLIDAY", DIALOG), "both labels")
    machine.screenshot("screenshot-labelled-drives")
    if machine.place_of("WORK", DIALOG)[1] > machine.place_of("HOLIDAY", DIALOG)[1]:
        machine.change(lambda: machine.press("down"), DIALOG)
    machine.press("ret")
    answer(machine, "write-protected", "screenshot-write-protected")
    machine.power_off()
    assert not protected.names()


def test_a_screenshot_is_the_screen(machine):
    stick = machine.add_usb(machine.disk({}))
    machine.variables.set("OsIndications", struct.pack("<Q", PLATFORM_RECOVERY))  # That page has no clock.
    machine.power_on()
    machine.wait_for_text("Select or Load")
    machine.settle()
    before = machine.screenshot()
    machine.press("f12")
    answer(machine, "select the USB", "screenshot-drives")
    answer(machine, "Capture Successfully", "screenshot-saved")
    machine.power_off()
    (name,) = stick.names()
    assert Image.open(io.BytesIO(stick.read(name))).convert("RGB").tobytes() == before.tobytes()
