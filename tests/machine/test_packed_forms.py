"""A driver's packed structure and name/value storage, as the common tool chain writes them: each question of the
structure changes only its own bits, and a short label travels to the driver as its characters."""

import re

from advanced_mode import AdvancedMode, alike
from machine import Dialog

GUID = "3C6F0B2A-91D4-4E87-A5B3-6D2E8F1C7A49"  # tests/machine/images/packed_forms_driver.cpp
DIALOG = Dialog(200, 230, 830, 640)
VALUE_BOX = (518, 790)  # Inside the edges of a row's box, which the reading takes for letters.


def shown_value(setup):
    top, bottom = setup.focus_band()
    return setup.machine.read_screen((VALUE_BOX[0], top + 6, VALUE_BOX[1], bottom - 5)).strip()


def type_into_row(setup, text):
    for character in text:
        setup.change(lambda: setup.machine.type(character, pause=0), quiet=0)
    setup.machine.press("ret")


def save_and_read(machine, confirm):
    machine.wait_for_text("Save configuration and reset", DIALOG)
    confirm()
    machine.wait_until(lambda: machine.log.count("image setup") == 2, "the reset")
    machine.power_off()
    values = machine.variables.get("PackedForms", GUID)
    return values[0], values[1]


def test_bits_and_a_named_label_by_the_keyboard(machine):
    machine.add_driver("packed_forms_driver")
    setup = AdvancedMode(machine).enter()
    machine.wait_for_log("packed: published")
    setup.open_tab("Advanced")
    setup.press("end")
    setup.open("Packed Forms", "up")

    setup.focus("Packed Label")
    assert "xy" in shown_value(setup).lower()  # As the driver gave it, not turned round.
    setup.focus("Packed Speed", "up")
    assert shown_value(setup).startswith("0")
    type_into_row(setup, "5")
    setup.focus("Packed Wake", "up")
    setup.press("ret")
    setup.focus("Packed Label")
    type_into_row(setup, "ab")
    machine.screenshot("packed-forms")
    assert alike(setup.focused(), "Packed Label")

    machine.press("f10")
    # Bits 0 and 7 as they were, the switch on, the number 5.
    assert save_and_read(machine, lambda: machine.press("ret")) == (0b1001_0111, 0x55)
    assert re.search(r"packed: label (\w*)", machine.log)[1] == "ab"


def test_a_bit_by_the_pointer(machine):
    machine.add_usb_device("usb-tablet")
    machine.add_driver("packed_forms_driver")
    setup = AdvancedMode(machine).enter()
    machine.wait_for_log("packed: published")
    setup.click_tab("Advanced")
    setup.focus("Packed Forms", wheel="wheel-down")
    setup.click_prompt()
    setup.focus("Packed Wake", wheel="wheel-up")
    setup.click_switch_on()
    machine.screenshot("packed-forms-pointer")
    setup.click_tab("Exit")
    setup.click_prompt()
    assert save_and_read(machine, lambda: machine.click_label("Ok", DIALOG)) == (0b1000_0011, 0x55)
    assert "packed: label" not in machine.log  # The label is as the driver gave it, so it is not sent again.
