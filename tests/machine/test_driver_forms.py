"""Other drivers' forms in Advanced Mode: a question of each kind changed by keyboard and by pointer, the pointer's
numbers and texts typed on the on-screen keyboards, submitted by the driver's own request and found again after the power
was off, with each callback at its moment; and the platform's pages that submit themselves."""

import struct

from advanced_mode import PAGE, AdvancedMode, alike
from machine import Dialog

PROBE = "5A8C1E3D-7B2F-4D96-A0E4-C3B9F1726D58"  # tests/machine/images/forms_probe_driver.cpp
NETWORK_STACK = "D1405D16-7AFC-4695-BB12-41459D3695A2"
IP4_SETTINGS, CARD_SETTINGS = "5B446ED1-E30B-4FAA-871A-3654ECA36080", "525400123456"  # Named after the card's address.
DIALOG = Dialog(200, 230, 830, 640)
PATH = (0, 112, 820, 160)  # Of the open page, above its rows.


def probe_config(machine):
    enabled, colour, number, name, detail = struct.unpack("<BBH16sB11x", machine.variables.get("ProbeConfig", PROBE))
    return enabled, colour, number, name.decode("utf-16-le").rstrip("\0"), detail


def open_driver_forms(machine, driver, published):
    machine.add_driver(driver)
    setup = AdvancedMode(machine).enter()
    machine.wait_for_log(published)
    return setup


def open_probe_forms(machine):
    return open_driver_forms(machine, "forms_probe_driver", "probe: published")


def open_last_page(setup, title):
    """Opens a page of the drivers' forms by keyboard, from the end of the Advanced tab."""
    setup.open_tab("Advanced")
    setup.press("end")
    setup.open(title, "up")
    return setup


def open_probe_page(machine):
    return open_last_page(open_probe_forms(machine), "Probe Forms")


def save_and_exit(setup, screenshot):
    setup.open_tab("Exit")
    setup.open("Save Changes & Exit")
    setup.machine.wait_for_text("Save configuration and exit", DIALOG)
    setup.machine.screenshot(screenshot)
    setup.machine.press("ret")


def focused_field(setup):
    """What OCR reads inside each field of the focused row."""
    return [text for text, _ in setup.machine.labels(setup.focused_values())]


def last_row_is(setup, prompt):
    setup.machine.press("end")
    setup.machine.wait_until(lambda: alike(setup.focused(), prompt), f"{prompt!r} at the end of the list")


def type_into_row(setup, text):
    for character in text:
        setup.change(lambda: setup.machine.type(character, pause=0), quiet=0)
    setup.machine.press("ret")


def test_each_kind_by_keyboard(machine):
    setup = open_probe_page(machine)
    machine.wait_for_log("probe: FORM_OPEN 1 ")
    machine.wait_for_log("probe: RETRIEVE 1 0")

    setup.focus("Probe Switch")  # From the way back, above the rows.
    setup.press("ret")
    machine.wait_for_log("probe: CHANGED 1 1")
    setup.focus("Probe Colour")
    setup.press("ret", "down", "ret")
    machine.wait_for_log("probe: CHANGED 2 1")

    setup.focus("Probe Number")
    type_into_row(setup, "950")
    machine.wait_for_text("above 900 is inconsistent", DIALOG)
    machine.screenshot("driver-forms-inconsistent")
    setup.press("ret")
    type_into_row(setup, "600")
    machine.wait_for_text("above 500 is high", DIALOG)
    setup.press("ret")
    machine.wait_for_log("probe: CHANGED 3 258")  # 600, in hexadecimal.
    assert "CHANGING 3 3b6" not in machine.log  # 950 was put back before the driver heard of it.

    setup.focus("Probe Name")
    type_into_row(setup, "abc")
    machine.wait_for_log("probe: CHANGED 4 abc")

    setup.open("Probe Details")
    machine.wait_for_log("probe: FORM_CLOSE 1 ")
    machine.wait_for_log("probe: FORM_OPEN 7 ")
    setup.focus("Probe Detail Switch")
    setup.press("ret")
    machine.wait_for_log("probe: CHANGED 7 1")
    setup.press("esc")
    machine.wait_for_log("probe: FORM_CLOSE 7 ")
    machine.wait_for_log("probe: FORM_OPEN 1 ")

    setup.open("Probe Submit")
    machine.wait_for_log(r"probe: stored 1 1 600 abc 1")
    machine.wait_for_log("probe: SUBMITTED 1 1")
    machine.wait_for_log("probe: FORM_CLOSE 1 ")
    machine.screenshot("driver-forms-submitted")
    assert setup.tab() == "Advanced"
    assert "Probe Forms" in setup.focused()
    machine.power_off()
    assert probe_config(machine) == (1, 1, 600, "abc", 1)


def test_a_number_that_needs_a_reset_resets_once_a_change_of_it_stands_and_is_saved(machine):
    for typed, warning, resets in (("950", "above 900 is inconsistent", False), ("600", "above 500 is high", True)):
        setup = open_probe_page(machine)
        setup.focus("Probe Number")
        type_into_row(setup, typed)
        machine.wait_for_text(warning, DIALOG)
        setup.press("ret")
        save_and_exit(setup, f"driver-forms-save-and-exit-{typed}")
        machine.wait_for_log(r"probe: SUBMITTED 3 ")
        if resets:
            machine.wait_until(lambda: machine.log.count("image setup") == 2, "the reset")
        else:  # With nothing to boot, the same start goes back into setup.
            machine.wait_until(lambda: machine.log.count("setup: entered") == 2, "setup again")
            assert machine.log.count("image setup") == 1
        machine.power_off()
        if resets:
            assert probe_config(machine)[2] == 600
        else:  # The number was put back, so the driver was given nothing to store.
            assert machine.variables.get("ProbeConfig", PROBE) is None


def test_an_emptied_text_that_its_form_calls_inconsistent_is_refused_and_not_saved(machine):
    setup = open_probe_page(machine)
    setup.open("Probe Details")
    machine.wait_for_log("probe: FORM_OPEN 7 ")
    setup.focus("Probe Label")
    type_into_row(setup, "abc")
    machine.wait_for_log("probe: CHANGED 8 abc")

    setup.press("backspace", "backspace", "backspace")
    machine.press("ret")
    machine.wait_for_text("label must not be empty", DIALOG)
    machine.screenshot("driver-forms-empty-label")
    setup.press("ret")
    machine.wait_until(lambda: focused_field(setup) == ["abc"], "the label that stood before")
    machine.screenshot("driver-forms-label-kept")
    assert machine.log.count("probe: CHANGING 8") == 1  # The driver never heard of the empty text.

    save_and_exit(setup, "driver-forms-save-label")
    machine.wait_for_log("probe: stored 0 0 0  0")
    machine.power_off()
    assert machine.variables.get("ProbeConfig", PROBE)[22:30].decode("utf-16-le").rstrip("\0") == "abc"


def click_row(setup, prompt, logged, switch=False):
    """Scrolls to the row, clicks its prompt or its switch on, and waits for what the driver makes of that."""
    setup.focus(prompt, wheel="wheel-down")
    setup.click_switch_on() if switch else setup.click_prompt()
    setup.machine.wait_for_log(logged)


def test_each_choice_by_pointer(machine):
    machine.add_usb_device("usb-tablet")
    setup = open_probe_forms(machine)
    setup.click_tab("Advanced")
    click_row(setup, "Probe Forms", "probe: FORM_OPEN 1 ")
    click_row(setup, "Probe Switch", "probe: CHANGED 1 1", switch=True)
    setup.focus("Probe Colour", wheel="wheel-down")
    setup.click_value()
    setup.click_option("Green")
    machine.wait_for_log("probe: CHANGED 2 1")
    machine.screenshot("driver-forms-pointer")

    click_row(setup, "Probe Details", "probe: FORM_OPEN 7 ")
    click_row(setup, "Probe Detail Switch", "probe: CHANGED 7 1", switch=True)
    setup.click_way_back()
    machine.wait_for_log("probe: FORM_OPEN 1 ")
    click_row(setup, "Probe Submit", "probe: stored 1 1 0  1")
    machine.power_off()
    assert probe_config(machine) == (1, 1, 0, "", 1)


def test_a_number_and_a_name_by_the_on_screen_keyboards(machine):
    machine.add_usb_device("usb-tablet")
    setup = open_probe_forms(machine)
    setup.click_tab("Advanced")
    click_row(setup, "Probe Forms", "probe: FORM_OPEN 1 ")
    machine.wait_for_log("probe: RETRIEVE 1 0")

    setup.focus("Probe Number", wheel="wheel-down")
    setup.type_on_screen("600")
    machine.wait_for_text("above 500 is high", DIALOG)
    setup.click_label("OK", DIALOG)
    machine.wait_for_log("probe: CHANGING 3 258")
    machine.wait_for_log("probe: CHANGED 3 258")
    setup.focus("Probe Name", wheel="wheel-down")
    setup.type_on_screen("aabbc")
    machine.wait_for_log("probe: CHANGING 4 aabbc")
    machine.wait_for_log("probe: CHANGED 4 aabbc")
    machine.screenshot("driver-forms-typed-by-pointer")

    click_row(setup, "Probe Submit", "probe: stored 0 0 600 aabbc 0")
    machine.wait_for_log("probe: SUBMITTED 3 258")
    machine.wait_for_log("probe: SUBMITTED 4 aabbc")
    machine.power_off()
    assert probe_config(machine) == (0, 0, 600, "aabbc", 0)


def test_the_platforms_ipv4_page_saves_and_returns_to_the_page_it_came_from(machine):
    machine.add_network()
    machine.variables.set("NetworkStackVar", b"\1" + bytes(7), NETWORK_STACK)
    AdvancedMode(machine).enter()
    machine.power_off()
    unsaved = machine.variables.get(CARD_SETTINGS, IP4_SETTINGS)
    setup = AdvancedMode(machine).enter()
    setup.open_tab("Advanced")
    setup.press("end", "up", "up", "ret")  # Past HTTP Boot and IPv6.
    assert "IPv4 Network Configuration" in machine.read_screen(PATH)
    for switch in ("Configured", "Enable DHCP"):
        setup.focus(switch)
        setup.press("ret")
    setup.open("Save Changes and Exit")
    machine.screenshot("ipv4-saved")
    assert setup.tab() == "Advanced"
    assert "IPv4 Network Configuration" in setup.focused()
    setup.press("ret")
    machine.screenshot("ipv4-again")
    assert not machine.shows("Save & Exit Setup")
    # The page shows what the driver reports of its settings now, which opens "Configured" Off again, so the saved
    # choice is looked for in what the driver stored for the card.
    assert "IPv4 Network Configuration" in machine.read_screen(PATH)
    machine.power_off()
    assert unsaved and machine.variables.get(CARD_SETTINGS, IP4_SETTINGS) != unsaved


def test_the_platforms_pages_of_two_cards_are_named_by_their_cards(machine):
    for _ in range(2):
        machine.add_network()
    machine.variables.set("NetworkStackVar", b"\1" + bytes(7), NETWORK_STACK)
    setup = AdvancedMode(machine).enter()
    setup.open_tab("Advanced")
    setup.press("end")
    machine.screenshot("two-cards")
    for card in ("52:54:00:12:34:56", "52:54:00:12:34:57"):  # QEMU numbers its cards' addresses so.
        assert machine.shows(f"IPv4 Network Configuration (MAC:{card})", PAGE), card


def test_forms_that_a_driver_sends_or_publishes_while_setup_runs_are_listed_on_the_advanced_tab(machine):
    setup = open_last_page(open_driver_forms(machine, "late_forms_driver", "late forms: waiting for F11"), "Late Forms")
    setup.focus("Send Another")
    setup.change(lambda: machine.press("ret"))
    assert "Late Arrival" in machine.read_screen(PATH)
    setup.press("esc")
    machine.wait_for_log("late forms: sent - Success")
    setup.press("esc")
    last_row_is(setup, "Late Arrival")  # Kept by its driver, the forms are now listed as any other driver's.
    machine.screenshot("sent-forms-listed")

    machine.press("f11")  # Withdrawn while the list shows it.
    machine.wait_until(lambda: not machine.shows("Late Arrival", PAGE), "the forms to leave the list")
    machine.press("f11")  # Published again while the list shows.
    machine.wait_for_log("late forms: published - Success")
    last_row_is(setup, "Late Arrival")
    machine.screenshot("late-forms-listed")
