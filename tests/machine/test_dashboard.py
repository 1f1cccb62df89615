"""The dashboard and the fan page, by the pointer."""

from machine import LOADER, Dialog, image

TUNING_MODE = (772, 272, 972, 312)
BOOT_MENU = Dialog(200, 229, 850, 640)  # The box: the dashboard's own button says "Boot Menu" too.
SETUP_GUID = "EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9"


def test_a_new_machine_shows_its_disk_and_saves_an_order_a_mode_and_a_fan_curve(machine):
    machine.add_usb_device("usb-tablet")
    machine.add_sata(machine.disk({LOADER: image("payload_app")}))
    machine.add_usb(machine.disk({LOADER: image("payload_app")}))
    machine.enter_setup()
    machine.wait_for_text("NORV SSD S300")
    machine.screenshot("dashboard")

    order = machine.variables.words("BootOrder")
    machine.drag((860, 465), (860, 398))
    machine.click(988, 292)
    machine.wait_for_text("Optimal", TUNING_MODE)
    machine.press("f6")
    machine.wait_for_text("Optimize All")
    machine.click(805, 560)
    machine.drag((583, 355), (608, 367))
    machine.screenshot("fans")
    machine.click(709, 659)
    machine.press("esc")
    machine.wait_for_text("Boot Priority")
    machine.press("f10")
    machine.wait_for_text("Save & reset")
    machine.wait_for_text("Boot Order")
    machine.screenshot("save_and_reset_boot_order")
    machine.press("ret")
    machine.wait_for_log(r"(?s)image setup at.*image setup at")
    machine.power_off()

    assert machine.variables.get("Setup", SETUP_GUID)[448] == 2
    fans = machine.variables.get("Airon", SETUP_GUID)
    assert (fans[1], fans[7], fans[9]) == (3, 50, 50)
    assert list(machine.variables.words("BootOrder")) == [order[1], order[0]]


def test_the_boot_menu_moves_with_plus_and_minus_and_boots_on_enter(machine):
    machine.add_sata(machine.disk({LOADER: image("payload_app")}))
    machine.add_usb(machine.disk({LOADER: image("payload_app")}))
    machine.enter_setup()
    machine.wait_for_text("Boot Priority")
    machine.press("f8")
    machine.wait_for_text("Boot Menu", BOOT_MENU)
    machine.type("+-+")
    machine.wait_for_text("Boot Menu", BOOT_MENU)
    machine.screenshot("boot_menu")
    assert "payload: Boot" not in machine.log
    machine.press("ret")
    machine.wait_for_log("payload: Boot")
