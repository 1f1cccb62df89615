"""Changing settings in Advanced Mode, the board's and the platform's, and finding them after the power was off."""

import struct

from advanced_mode import PAGE, ROW_HALF, SMALLEST_ROW, TABS, AdvancedMode
from machine import Dialog, distance, setup_byte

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


FAVOURITES = (624, 108, 1006, 498)  # The list right of the tree map, on My Favorites.
TREE_MAP = (143, 108, 612, 624)
BAND_X = 632  # Inside the band of a focused favourite, left of its text.
ADDED_ROWS = 20  # More than the list has room for.


def test_shift_tab_shows_the_focus_on_the_last_of_more_favourites_than_the_list_shows(machine):
    setup = AdvancedMode(machine).enter()
    machine.press("f3")
    machine.wait_for_text("Setup Tree Map")
    # Delete All; the tree of the Advanced tab, expanded, and back to its first row.
    for key in ("tab", "tab", "tab", "right", "ret", "tab", "down", "down", "ret", "tab", "right", "right", "ret",
                "shift+tab"):
        machine.change(lambda: machine.press(key))
    for _ in range(ADDED_ROWS):
        machine.change(lambda: machine.press("kp_add"), FAVOURITES)
        machine.change(lambda: machine.press("down"), TREE_MAP)
    machine.press("esc")
    setup.reach()
    machine.press("f3")  # The list opens anew, at its first entry.
    machine.wait_for_text("Setup Tree Map")
    for key in ("shift+tab", "shift+tab"):  # To the tree map's tabs and to the buttons below the list.
        machine.change(lambda: machine.press(key))
    unfocused = machine.still_picture(FAVOURITES)
    machine.change(lambda: machine.press("shift+tab"))
    machine.screenshot("favourites-last-entry-by-shift-tab")
    focused = machine.still_picture(FAVOURITES)
    column = (BAND_X - FAVOURITES[0], 0, BAND_X - FAVOURITES[0] + 1, unfocused.height)
    band = distance(focused.crop(column), unfocused.crop(column)).getbbox()
    assert band and band[3] - band[1] >= SMALLEST_ROW, "no favourite shows the focus"
