"""Updating the firmware from a USB stick and from a capsule that the operating system left, and F12."""

import io
import signal
import struct

import pytest
from PIL import Image, ImageChops

import rom
import volume
from advanced_mode import PAGE, AdvancedMode
from machine import ROOT

DIALOG = (150, 200, 880, 600)
CAPSULE_ON_DISK = 0x04
VOLUME_IN_CAPSULE = 0x800


@pytest.fixture
def capsule():
    return (ROOT / "build/out/update.CAP").read_bytes()


def answer(machine, question):
    machine.wait_for_text(question, DIALOG)
    machine.press("ret")


def started_version(machine):
    return int(machine.wait_for_log(r"firmware version (\d+)")[1])


def second_slot(machine, at=0, size=rom.SLOT_SIZE):
    with open(machine.flash, "rb") as flash:
        flash.seek(rom.SLOT_SIZE + at)
        return flash.read(size)


def open_file_list(machine):
    setup = AdvancedMode(machine).enter()
    setup.open_tab("Tool")
    machine.press("ret")
    machine.wait_for_text("update method", DIALOG)
    machine.screenshot("flash-method")
    machine.press_until("ret", lambda: not machine.shows("update method", DIALOG))
    machine.settle()
    return setup


def leave_capsule(machine, capsule):
    machine.add_usb(machine.disk({"EFI/UpdateCapsule/update.CAP": capsule}))
    machine.variables.set("OsIndications", struct.pack("<Q", CAPSULE_ON_DISK))


def test_a_bad_file_is_refused_and_a_good_one_flashed_with_the_settings_kept(machine, capsule):
    tampered = capsule[:-1] + bytes([capsule[-1] ^ 1])
    stick = machine.add_usb(machine.disk({}))
    for name, data in {"bios/1.CAP": b"junk" * 5000, "bios/2.CAP": tampered, "bios/3.CAP": capsule}.items():
        stick.write({name: data})
    machine.variables.set_words("Timeout", 7)
    setup = open_file_list(machine)
    setup.press("ret", "down")  # Into the folder, and past its link to the parent.

    for refusal in ("not a UEFI BIOS", "not a proper BIOS"):
        machine.screenshot("flash-files")
        machine.press("ret")
        answer(machine, "want to read this file")
        answer(machine, refusal)
        machine.settle()
        setup.press("down")
    assert machine.log.count("image flash at") == 1, "the tampered file's module was started"

    machine.press("ret")
    answer(machine, "want to read this file")
    machine.wait_for_text("Ver. 5221", DIALOG)
    machine.screenshot("flash-question")
    machine.press("ret")
    machine.wait_until(lambda: second_slot(machine, len(capsule) // 2, 64) != volume.ERASED * 64, "half of the flash")
    machine.press("esc")
    machine.screenshot("flash-progress")
    machine.wait_for_text("Update successfully", DIALOG)
    machine.screenshot("flash-done")

    assert (started_version(machine), started_version(machine)) == (5220, 5221)
    machine.power_off()
    assert second_slot(machine, volume.BLOCK).startswith(capsule[VOLUME_IN_CAPSULE:])
    assert machine.variables.words("Timeout") == [7]


def test_a_power_cut_at_any_point_of_a_flash_leaves_a_machine_that_starts(machine, capsule):
    """The machine is frozen at each point, and the chip copied as a cut would leave it."""
    cuts = 20
    image = capsule[VOLUME_IN_CAPSULE:]
    leave_capsule(machine, capsule)
    machine.power_on()

    chips = []
    for written in (len(image) * cut // cuts for cut in range(1, cuts + 1)):
        last = image[written - 256 : written]
        reached = lambda: second_slot(machine, volume.BLOCK + written - 256, 256) == last  # noqa: E731
        machine.wait_until(reached, f"byte {written}", interval=0.001)
        machine.process.send_signal(signal.SIGSTOP)
        chips.append(machine.flash.read_bytes())
        machine.process.send_signal(signal.SIGCONT)
    assert (started_version(machine), started_version(machine)) == (5220, 5221)

    versions = []
    for chip in chips:
        machine.power_off()
        machine.flash.write_bytes(chip)
        machine.power_on()
        versions.append(started_version(machine))
    assert versions == sorted(versions) and versions[: cuts // 2] == [5220] * (cuts // 2)


def test_a_bad_capsule_fails_and_a_chip_that_cannot_be_written_leaves_the_page_usable(machine, capsule):
    leave_capsule(machine, capsule[:-1] + bytes([capsule[-1] ^ 1]))
    machine.power_on()
    machine.wait_for_text("Update failed", DIALOG)
    machine.power_off()
    assert second_slot(machine) == volume.ERASED * rom.SLOT_SIZE

    machine.options.clear()
    machine.add_usb(machine.disk({"update.CAP": capsule}))
    machine.write_protected = True
    open_file_list(machine)
    machine.press("ret")
    answer(machine, "want to read this file")
    answer(machine, "really want to update")
    machine.wait_for_text("BIOS update failed", DIALOG)
    machine.screenshot("flash-failed")
    machine.press("ret")
    machine.settle()
    machine.press("esc")
    machine.wait_for_text("want to leave", DIALOG)


def test_f12_writes_the_screen_to_the_stick(machine):
    stick = machine.add_usb(machine.disk({}))
    AdvancedMode(machine).enter()
    machine.settle(box=PAGE)
    shown = machine.screenshot()
    machine.press("f12")
    answer(machine, "select the USB flash drive")
    machine.wait_for_text("Capture Successfully", DIALOG)
    machine.screenshot("screenshot-saved")
    machine.power_off()

    [name] = stick.names()
    saved = Image.open(io.BytesIO(stick.read(name))).convert("RGB")
    assert saved.size == shown.size
    assert not ImageChops.difference(saved, shown).crop(PAGE).getbbox()
