"""The cursor follows each kind of pointing device, and the keyboard keeps working beside it."""

import pytest

START = (512, 384)  # The middle of the screen, where setup puts the cursor.
MOVE = (-60, 40)  # Any step that keeps the arrow on the screen.
MOVED = (START[0] + MOVE[0], START[1] + MOVE[1])
ADVANCED_MODE_ONLY = "Hardware Monitor"
TIP = 12  # The white of the arrow begins this near its hot spot.


def cursor_is_at(machine, x, y):
    white = machine.screenshot().crop((x, y, x + TIP, y + TIP)).convert("L").point(lambda level: level > 240 and 255)
    return white.histogram()[255] > TIP


@pytest.mark.parametrize("device", ["usb-tablet", "usb-mouse", None], ids=["tablet", "usb-mouse", "ps2-mouse"])
def test_the_cursor_follows(machine, device):
    if device:
        machine.add_usb_device(device)
    machine.enter_setup()
    machine.wait_until(lambda: cursor_is_at(machine, *START), "the cursor")

    if device == "usb-tablet":
        machine.point_at(*MOVED)
    else:
        machine.move_mouse(*MOVE)
    machine.wait_until(lambda: cursor_is_at(machine, *MOVED), "the cursor to move")
    assert not cursor_is_at(machine, *START)

    assert not machine.shows(ADVANCED_MODE_ONLY)
    machine.press("f7")
    machine.wait_for_text(ADVANCED_MODE_ONLY)
    machine.screenshot("pointer")
