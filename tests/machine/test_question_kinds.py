"""A driver's questions of every kind, edited by the keyboard and by the pointer, saved, and read after the power was off;
and the board's own date and time."""

import datetime
import re
import struct

from advanced_mode import AdvancedMode, alike
from machine import Dialog, middle

GUID = "5E3A4C1B-8F2D-4E6A-9B7C-0D1E2F3A4B5C"
DIALOG = Dialog(200, 230, 830, 640)
PROMPTS = (215, 300, 485, 445)  # Of the password popup.
VALUES = (500, 800)  # The column of the values, where the date and the time are read.


def open_form(machine):
    machine.add_driver("question_kinds_driver")
    setup = AdvancedMode(machine).enter()
    setup.open_tab("Advanced")
    setup.press("end")
    setup.open("Question Kinds", "up")
    return setup


def save_and_read(machine, confirm):
    machine.wait_for_text("Save configuration and reset", DIALOG)
    confirm()
    machine.wait_until(lambda: machine.log.count("image setup") == 2, "the reset")
    machine.power_off()
    values = machine.variables.get("QuestionKinds", GUID)
    return {
        "order": list(values[0:3]),
        "date": struct.unpack_from("<HBB", values, 4),
        "time": tuple(values[8:11]),
        "name": values[12:24].decode("utf-16-le").rstrip("\0"),
        "speed": values[24],
        "cache": values[25],
        "secret": values[26:38],
    }


def told(machine):
    """What the driver's callback was told, by question: the last value of CHANGING and of CHANGED."""
    found = re.findall(r"kinds: (\w+) (\d+) type (\d+) value (\w+)", machine.log)
    return {(action, int(question)): (int(kind), int(value, 16)) for action, question, kind, value in found}


def test_each_kind_by_the_keyboard(machine):
    setup = open_form(machine)
    setup.press("minus")  # The first device goes one place down, and the focus with it.
    machine.wait_for_log("kinds: changed 1 ")
    setup.press("down", "down", "ret", "right", "up")  # The day, after the month.
    machine.screenshot("date-picker")
    setup.press("ret", "down", "ret", "up", "ret", "down")
    for key in "xy":
        setup.press(key)
    machine.press("ret")
    machine.wait_for_text("Invalid Input Range", DIALOG)
    setup.press("ret", "x", "y", "z")
    machine.press("ret")
    machine.wait_for_log("kinds: changed 4 ")
    setup.focus("Load defaults")
    setup.press("ret", "down")
    machine.press("ret")
    machine.wait_for_text("Create New Password", PROMPTS)
    for key in ("a", "b", "c", "ret", "a", "b", "c", "ret"):
        setup.change(lambda: machine.press(key), quiet=0)
    machine.screenshot("driver-password")
    machine.press("ret")
    machine.wait_for_log("kinds: password stored")
    setup.press("down", "ret", "up", "ret")
    machine.wait_for_log("kinds: changed 8 ")
    machine.press("f10")
    values = save_and_read(machine, lambda: machine.press("ret"))

    assert values == {"order": [2, 1, 3], "date": (2024, 6, 16), "time": (10, 30, 0), "name": "xyz", "speed": 7,
                      "cache": 1, "secret": bytes(12)}
    assert machine.variables.get("QuestionKindsPassword", GUID) == "abc".encode("utf-16-le")
    assert "kinds: password none" in machine.log
    callbacks = told(machine)
    assert callbacks[("changing", 1)] == callbacks[("changed", 1)] == (0x0B, 0x030102)
    assert callbacks[("changing", 2)] == (6, 0x100607E8)
    assert callbacks[("changing", 3)] == (5, 0x1E0A)
    # The clock's date a month on: its driver is told the date entered.
    today = datetime.datetime.now(datetime.timezone.utc)
    assert callbacks[("changing", 8)] == (6, today.day << 24 | today.month % 12 + 1 << 16 | today.year)


def test_each_kind_by_the_pointer(machine):
    machine.add_usb_device("usb-tablet")
    setup = open_form(machine)
    first, _, last = setup.row_shapes()  # The entries of the list, whose row has the focus first.
    machine.drag(middle(last), (middle(last)[0], first[1] - 4))  # The stick goes first.
    machine.wait_for_log("kinds: changed 1 ")
    for prompt, spin in (("Day", 1), ("Moment", 0)):  # The day, after the month, then the hour, one on.
        setup.click_value(prompt)
        setup.click_picker(spin=spin)
        machine.screenshot(f"picker-{prompt.lower()}")
        setup.click_picker("Set")
    setup.click_prompt("Load defaults")
    setup.click_prompt("Secret")
    machine.wait_for_text("Create New Password", PROMPTS)
    for key in ("a", "b", "c", "ret", "a", "b", "c"):
        setup.change(lambda: machine.press(key), quiet=0)
    machine.click_label("OK", DIALOG)
    machine.wait_for_log("kinds: password stored")
    setup.click_tab("Exit")
    setup.click_prompt()
    values = save_and_read(machine, lambda: machine.click_label("Ok", DIALOG))

    assert values == {"order": [3, 1, 2], "date": (2024, 6, 16), "time": (10, 30, 0), "name": "abc", "speed": 7,
                      "cache": 1, "secret": bytes(12)}
    assert machine.variables.get("QuestionKindsPassword", GUID) == "abc".encode("utf-16-le")
    assert told(machine)[("changed", 1)] == (0x0B, 0x020103)


def test_an_order_that_names_none_of_its_devices_shows_them_all_and_stores_them(machine):
    machine.variables.set("QuestionKinds", bytes(40), GUID)
    setup = open_form(machine)
    assert len(setup.row_shapes()) == 3
    machine.screenshot("order-without-a-value")
    machine.press("f10")
    assert save_and_read(machine, lambda: machine.press("ret"))["order"] == [1, 2, 3]


def test_the_system_date_by_keys_and_the_system_time_by_the_pointer(machine):
    machine.add_usb_device("usb-tablet")
    setup = AdvancedMode(machine).enter()
    setup.open_tab("Main")
    setup.focus("System Language")
    setup.press("down")
    assert alike(setup.focused(), "System Date")
    now = datetime.datetime.now(datetime.timezone.utc)
    setup.press("ret", "left", "up")  # The year, one on.
    machine.screenshot("system-date")
    setup.press("ret")
    top, _ = setup.focus_band()
    machine.wait_for_text(f"{now.year + 1}", (VALUES[0], top, VALUES[1], top + 38))

    setup.click_value("System Time")
    assert alike(setup.focused(), "System Time")
    setup.click_picker()  # The spin button above the hour.
    machine.screenshot("system-time")
    setup.click_picker("Set")
    top, _ = setup.focus_band()
    shown = machine.read_screen((VALUES[0], top, VALUES[1], top + 38))
    assert int(re.search(r"(\d\d):\d\d:\d\d", shown)[1]) in ((now.hour + 1) % 24, (now.hour + 2) % 24)
