"""Changing settings in Advanced Mode, the board's and the platform's, and finding them after the power was off."""

import struct

from advanced_mode import PAGE, ROW_HALF, TABS, AdvancedMode
from machine import Dialog, setup_byte

INITIATOR = "iqn.norv.test"
SETUP_GUID = "EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9"
DIALOG = Dialog(200, 230, 830, 640)


def save_and_reset(machine, confirm):
    machine.wait_for_text("Save configuration and reset", DIALOG)
    confirm()
    machine.wait_until(lambda: machine.log.count("image setup") == 2, "the reset")
    machine.power_off()


def preferred_resolution(machine):
    return struct.unpack("<II", machine.variables.get("PlatformConfig"))


def test_by_keyboard_alone(machine):
    setup = AdvancedMode(machine).enter()
    for tab in reversed(TABS):
        setup.open_tab(tab)
    setup.open_tab("Advanced")
    setup.press("end")
    setup.open("iSCSI Configuration", "up")
    setup.focus("iSCSI Initiator Name")  # A page opens on its first setting.
    for character in INITIATOR:
        setup.change(lambda: machine.type(character, pause=0), quiet=0)
    machine.press("ret")
    setup.press("esc")
    setup.open("OVMF Platform Configuration", "up")
    setup.focus("Change Preferred Resolution")
    setup.press("kp_add", "esc")
    setup.focus("Firmware TPM", "up")
    setup.press("ret", "down", "ret", "f10")
    machine.wait_for_text("Disabled]->[Enabled", DIALOG)
    machine.screenshot("save-and-reset")
    save_and_reset(machine, lambda: machine.press("ret"))

    assert machine.variables.get("Setup")[setup_byte("FirmwareTpm")] == 1
    assert preferred_resolution(machine) == (800, 600)
    assert machine.variables.get("I_NAME").startswith(INITIATOR.encode())
    assert "Firmware TPM [Disabled]->[Enabled]" in machine.variables.get("BiosEventLog").decode("utf-16-le")


def test_by_pointer_alone(machine):
    machine.add_usb_device("usb-tablet")
    setup = AdvancedMode(machine).enter()
    for tab in (*reversed(TABS), "Advanced"):
        setup.click_tab(tab)
        assert setup.tab() == tab
    setup.focus("OVMF Platform Configuration", wheel="wheel-down")
    setup.click_prompt()
    setup.focus("Change Preferred Resolution", wheel="wheel-down")
    setup.click_value()
    setup.click_option("1024x768")
    machine.screenshot("platform-forms")
    setup.click_tab("Exit")
    setup.click_prompt()
    save_and_reset(machine, lambda: machine.click_label("Ok", DIALOG))
    assert preferred_resolution(machine) == (1024, 768)


def test_settings_stored_before_a_field_came_are_kept_and_the_field_takes_its_default(machine):
    """A machine that an update brought from the first layout of "Setup", which kept no version of its own."""
    machine.enter_setup()
    machine.power_off()
    stored = bytearray(machine.variables.get("Setup", SETUP_GUID))
    stored[setup_byte("ErpReady")] = 1
    stored[setup_byte("LayoutVersion")] = 0
    machine.variables.set("Setup", bytes(stored), SETUP_GUID)

    setup = AdvancedMode(machine).enter()
    setup.open_tab("Advanced")
    setup.open("Power Management")
    _, y = setup.prompt_place("ErP Ready")
    machine.wait_for_text("ErP Ready Enabled", (0, y - ROW_HALF, PAGE[2], y + ROW_HALF))
    machine.screenshot("power-management-after-an-update")
    machine.power_off()

    stored[setup_byte("LayoutVersion")] = 1
    assert machine.variables.get("Setup", SETUP_GUID) == bytes(stored)
