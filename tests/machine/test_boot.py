"""POST and the boot flow, up to a running loader."""

import io
import struct
from pathlib import Path

import disks
import pytest
import rom
from PIL import Image, ImageChops, ImageStat

from advanced_mode import AdvancedMode
from machine import LOADER, FirmwareFault, image
from variable_store import file_on, load_option, node

BOOT_LOGO = "7BB28B99-61BB-11D5-9A5D-0090273FC14D"
PROMPT = "Please press DEL or F2 to enter UEFI BIOS setting"
LOGO, PROMPT_LINE, PROMPT_BOX = (307, 205, 716, 381), (300, 685, 724, 712), (200, 670, 824, 730)
PAYLOAD = "payload.efi"


def plant_options(machine, **orders):
    """A stick with the payload, and Boot#### options, named as `_0010="return"`, that tell it how to end."""
    stick = machine.add_usb(machine.disk({PAYLOAD: image("payload_app"), LOADER: image("payload_app")}))
    for name, order in orders.items():
        machine.variables.set(f"Boot{name[1:]}", load_option(name, file_on(stick, PAYLOAD), order.encode()))
    return stick


def paused_on_the_logo_and_the_prompt(machine):
    """Stops the machine for a look, and lets it go on unless the logo and the whole prompt are on the screen. The
    count-down is short, and the screen goes black for a moment when the display changes its mode."""
    machine.qmp("stop")
    screen = machine.screenshot()
    if screen.crop(LOGO).getbbox() and screen.crop(PROMPT_LINE).getbbox() and machine.shows(PROMPT, PROMPT_BOX):
        return True
    machine.qmp("cont")
    return False


def test_a_new_machine_shows_the_logo_and_hands_it_to_the_loader(machine):
    plant_options(machine)
    machine.power_on()
    machine.wait_until(lambda: machine.screenshot().crop(PROMPT_LINE).getbbox(), "the prompt")
    machine.wait_until(lambda: paused_on_the_logo_and_the_prompt(machine), "the logo and the prompt")
    machine.screenshot("post-logo")
    machine.qmp("cont")
    machine.wait_for_log(r"BGRT: sum 0, 24-bit 409x176 at 307,205")
    machine.wait_for_log("payload: Boot0000")


@pytest.mark.parametrize("attach", ["add_usb", "add_sata"])
def test_grub_starts_linux_which_finds_the_logo(machine, attach):
    grub = disks.grub("search --set=root --file /vmlinuz; linux /vmlinuz earlyprintk=ttyS0 console=ttyS0; boot")
    kernel = max(Path("/boot").glob("vmlinuz-*")).read_bytes()
    getattr(machine, attach)(machine.disk({LOADER: grub, "vmlinuz": kernel}))
    machine.power_on()
    machine.wait_for_log("Linux version")
    machine.wait_for_log("ACPI: BGRT .* NORV")


def test_a_spoilt_order_is_repaired_and_tried_after_boot_next(machine):
    stick = plant_options(machine, _0010="return", _0011="fail")
    machine.variables.set("Boot0012", load_option("inactive", file_on(stick, PAYLOAD), active=False))
    machine.variables.set("Boot0013", load_option("missing file", file_on(stick, "gone.efi")))
    machine.variables.set("Boot0014", load_option("endless path", struct.pack("<BBH", 1, 1, 0) + node(1, 1, b"ab")))
    machine.variables.set("Key0000", b"short")
    machine.variables.set_words("BootOrder", 0x12, 0x13, 0x14, 0x77, 0x11, 0x13)
    machine.variables.set_words("BootNext", 0x10)
    machine.power_on()
    for started in ('Boot0010 "return"', 'Boot0011 "fail"', 'Boot0010 "return"', 'Boot0000 ""'):
        machine.wait_for_log(f"payload: {started}")
    machine.power_off()
    assert machine.variables.words("BootOrder") == [0x13, 0x11, 0x10, 0x00, 0x12]
    assert machine.variables.get("BootNext") is None


def test_the_operating_system_can_ask_for_setup(machine):
    plant_options(machine, _0010="ask-for-setup")
    machine.variables.set_words("BootNext", 0x10)
    machine.power_on()
    machine.wait_for_log("ask-for-setup")
    machine.wait_for_log("setup: entered")
    machine.power_off()
    assert machine.variables.get("OsIndications") == bytes(8)


def test_an_endless_time_out_waits_for_the_right_key(machine):
    plant_options(machine)
    machine.add_driver("chatter_driver")
    machine.variables.set_words("Timeout", 0xFFFF)
    machine.power_on()
    machine.wait_for_log("chatter: waiting for keys")
    machine.press("shift+f2")
    machine.press("tab")  # Keys are read in order, so once the tab has had its effect, so has shift+F2.
    machine.wait_for_text("POST line 30")
    screen = machine.screenshot("post-text")
    lines = [line for line in machine.read_screen((0, 80, 300, 600)).splitlines() if "line" in line]
    assert len(lines) == 21 and lines[-1].endswith("30")
    assert screen.crop((0, 0, 300, 76)).getbbox(), "no logo above the lines"
    assert "setup: entered" not in machine.log and "payload" not in machine.log
    machine.press("f2")
    machine.wait_for_log("setup: entered")


def test_del_held_from_power_on_enters_setup_with_a_keyboard_that_works(machine):
    """Keys that come while the platform's driver sets the keyboard up make it give the keyboard up. The board reads
    DEL from the controller, and has the keyboard started again once the keys stop."""
    plant_options(machine)
    machine.variables.set_words("Timeout", 30)
    machine.power_on()
    entered = lambda: "setup: entered" in machine.log or "payload" in machine.log  # noqa: E731
    machine.wait_until(lambda: entered() or machine.press("delete"), "setup or the loader", interval=0.03)
    assert "payload" not in machine.log
    if "keyboard: started again" in machine.log:
        machine.wait_for_log("keyboard: started again - ready")
    AdvancedMode(machine).reach()


def logo_difference(machine, driver, ready, screenshot=None):
    """Starts with a JPEG logo of colour ramps and a driver of ours, waits until the driver says `ready`, and gives
    how far the logo on the screen is from the picture, in grey levels."""
    picture = Image.merge("RGB", [Image.linear_gradient("L").rotate(turn).resize((100, 50)) for turn in (0, 90, 180)])
    picture.save(file := io.BytesIO(), "JPEG", quality=95)
    machine.set_raw_file(BOOT_LOGO, file.getvalue())
    machine.add_driver(driver)
    machine.variables.set_words("Timeout", 0xFFFF)
    machine.power_on()
    machine.wait_for_log(ready)
    shown = machine.screenshot(screenshot).crop((307, 191, 716, 395)).resize(picture.size)
    return max(ImageStat.Stat(ImageChops.difference(shown, picture)).mean)


def test_a_jpeg_logo_replaces_ours(machine):
    assert logo_difference(machine, "chatter_driver", "chatter: waiting for keys") < 8


def test_a_drivers_console_text_leaves_the_logo_whole_and_waits_for_the_text_screen(machine):
    difference = logo_difference(machine, "console_writer_driver", "console writer: done", "post-logo-after-driver-text")
    assert difference < 8, "the text moved the logo"
    assert "Driver line" not in machine.read_screen()
    machine.press("tab")
    machine.wait_for_text("Driver line 35")
    machine.screenshot("post-text-after-driver-text")
    lines = [line for line in machine.read_screen((0, 80, 300, 600)).splitlines() if "line" in line]
    assert len(lines) == 21 and lines[-1].endswith("35")


def test_a_damaged_newer_slot_is_passed_over(machine):
    with open(machine.flash, "r+b") as flash:
        slot = bytearray(flash.read(rom.SLOT_SIZE))
        slot[8] += 1  # The sequence number.
        slot[0x2000:0x80000] = bytes(0x7E000)
        flash.write(slot)
    plant_options(machine)
    machine.power_on()
    machine.wait_for_log("payload: Boot0000")


@pytest.mark.parametrize("order, reason", [("crash", "invalid opcode"), ("assert", "assertion failed")])
def test_a_fault_is_traced_to_its_source_line(machine, order, reason):
    plant_options(machine, _0010=order)
    machine.variables.set_words("BootNext", 0x10)
    machine.power_on()
    with pytest.raises(FirmwareFault, match=rf"{reason}.*payload_app\.cpp:[1-9]"):
        machine.wait_for_log("never")


def test_setup_asked_for_after_a_loader_returned_opens_after_a_reset(machine):
    """A loader has started, so the passwords are read-only until the next reset, and setup could not store them."""
    stick = machine.add_usb(machine.disk({PAYLOAD: image("payload_app")}))
    machine.variables.set("Boot0010", load_option("returns", file_on(stick, PAYLOAD), b"return"))
    machine.variables.set_words("BootOrder", 0x10)
    machine.power_on()
    machine.wait_for_log('payload: Boot0010 "return"')
    machine.press("delete")
    machine.wait_for_log("read-only until the next reset, which opens setup")
    machine.wait_for_log("firmware version")
    machine.wait_for_log("setup: entered")
