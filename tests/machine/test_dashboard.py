"""The dashboard and the fan page, by the pointer."""

from machine import LOADER, Dialog, image, middle, setup_byte
from variable_store import file_on, load_option

TUNING_MODE = (772, 272, 972, 312)
TUNING_SELECTOR = (740, 270, 1010, 312)  # The mode's name between the arrows to the one before and the one after.
BOOT_PRIORITY = (734, 372, 1010, 640)  # Where the dashboard lists the boot options.
BOOT_MENU = Dialog(200, 229, 850, 640)  # The box: the dashboard's own button says "Boot Menu" too.
DEGREES, PERCENT = (340, 492, 880, 514), (320, 230, 356, 515)  # The numbers below the fan curve's graph and left of it.
FAN_SLIDER, FAN_BUTTONS = (290, 540, 930, 580), (100, 630, 925, 690)
FAN_TYPE = (580, 190, 870, 238)  # The fan's type and its switch, right of the fan's name above the chart.
SAVE_AND_RESET = Dialog(250, 240, 775, 575)  # The box that lists the changes.
SETUP_GUID = "EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9"
# Where the dashboard's Tab stops show their focus, away from the readings and the turning fans.
SEARCH_ON_FAQ, CLOCK, LANGUAGE = (860, 708, 1024, 740), (20, 36, 200, 78), (206, 40, 330, 74)
MEMORY_PROFILE, FAN_ROWS_TOP, FAN_CONTROL = (16, 366, 170, 410), (20, 474, 352, 486), (404, 642, 680, 688)
TUNING_ARROWS, SWITCH_ALL = ((736, 274, 776, 314), (968, 274, 1008, 314)), (896, 318, 1010, 354)
LANGUAGE_LIST = (206, 76, 326, 360)  # The left of the list that opens under the language, short of the readings.


def description(load_option):
    """The name of a boot option, after its attributes and the length of its path."""
    return load_option[6:].decode("utf-16-le").split("\0")[0]


def graph_point(machine, degrees, percent):
    """Where a point of the fan curve lies on the screen, measured from the numbers along the graph's sides."""

    def sides():
        read = machine.words(DEGREES, layout="7") + machine.words(PERCENT, layout="6")
        label = {word: middle(box) for word, box, _ in read}
        return all(number in label for number in ("40", "60", "50", "75")) and label

    label = machine.wait_until(sides, "the graph of the fan curve", interval=0.3)
    (x40, _), (x60, _), (_, y50), (_, y75) = (label[number] for number in ("40", "60", "50", "75"))
    return round(x40 + (x60 - x40) * (degrees - 40) / 20), round(y50 + (y75 - y50) * (percent - 50) / 25)


def test_a_new_machine_shows_its_disk_and_saves_an_order_a_mode_and_a_fan_curve(machine):
    machine.add_usb_device("usb-tablet")
    machine.add_sata(machine.disk({LOADER: image("payload_app")}))
    machine.add_usb(machine.disk({LOADER: image("payload_app")}))
    machine.enter_setup()
    machine.wait_for_text("NORV SSD S300")
    machine.screenshot("dashboard")

    order = machine.variables.words("BootOrder")
    first, second = (middle(entry) for entry in machine.shapes(BOOT_PRIORITY)[:2])
    machine.drag(second, (second[0], first[1] - (second[1] - first[1]) // 10))  # A little past the first's place.
    after = machine.wait_until(lambda: [box for word, box, _ in machine.words(TUNING_SELECTOR) if word == ">"], "the arrow")
    machine.click(*middle(after[-1]))  # To the next mode.
    machine.wait_for_text("Optimal", TUNING_MODE)
    machine.press("f6")
    machine.wait_for_text("Optimize All")
    machine.click(*machine.wait_until(lambda: machine.place_of("Manual", FAN_SLIDER), "the manual mode"))
    machine.drag(graph_point(machine, 45, 55), graph_point(machine, 50, 50))  # The middle point, as the default has it.
    machine.screenshot("fans")
    machine.click_label("Apply", FAN_BUTTONS)
    machine.press("esc")
    machine.wait_for_text("Boot Priority")
    machine.press("f10")
    machine.wait_for_text("Save & reset")
    machine.wait_for_text("Boot Order")
    machine.screenshot("save_and_reset_boot_order")
    machine.press("ret")
    machine.wait_for_log(r"(?s)image setup at.*image setup at")
    machine.power_off()

    assert machine.variables.get("Setup", SETUP_GUID)[setup_byte("TuningMode")] == 2
    fans = machine.variables.get("Airon", SETUP_GUID)
    assert (fans[1], fans[7], fans[9]) == (3, 50, 50)
    assert list(machine.variables.words("BootOrder")) == [order[1], order[0]]


def test_tab_reaches_the_language_and_the_boot_order_which_the_keys_then_change(machine):
    machine.add_sata(machine.disk({LOADER: image("payload_app")}))
    machine.add_usb(machine.disk({LOADER: image("payload_app")}))
    machine.enter_setup()
    machine.wait_for_text("Boot Priority")
    order = machine.variables.words("BootOrder")

    def tab(*stops):
        """Each stop shows its focus, which a busy machine may draw late; the readings and the fans change anyway."""
        for box in stops:
            machine.change(lambda: machine.press("tab"), box)

    tab(SEARCH_ON_FAQ, CLOCK, LANGUAGE)  # From Advanced Mode(F7), where the dashboard starts.
    machine.press("ret")
    machine.wait_for_text("Deutsch")
    for _ in range(5):  # After English, French, the two Chinese and Japanese.
        machine.change(lambda: machine.press("down"), LANGUAGE_LIST)
    machine.screenshot("dashboard-language-by-keys")
    machine.press("ret")
    machine.wait_for_text("Startreihenfolge")
    tab(MEMORY_PROFILE, FAN_ROWS_TOP, FAN_CONTROL, *TUNING_ARROWS, SWITCH_ALL, BOOT_PRIORITY)
    machine.change(lambda: machine.press("minus"), BOOT_PRIORITY)
    machine.screenshot("dashboard-boot-order-by-keys")
    machine.press("f10")
    machine.wait_for_text("Speichern und neu starten")
    machine.press("ret")
    machine.wait_for_log(r"(?s)image setup at.*image setup at")
    machine.power_off()

    assert list(machine.variables.words("BootOrder")) == [order[1], order[0]]
    assert machine.variables.get("PlatformLang").rstrip(b"\0") == b"de-DE"


def test_the_fan_page_shows_each_fans_type_and_switches_it(machine):
    machine.add_usb_device("usb-tablet")
    for visit in ("first", "after the switch"):
        machine.enter_setup()
        machine.wait_for_text("Boot Priority")
        machine.press("f6")
        machine.wait_for_text("PWM Mode", FAN_TYPE)
        machine.screenshot(f"fans_type_{visit.replace(' ', '_')}")
        if visit == "first":
            # The processor's fan is a four-wire one, so the switch is on; a click on its other half turns it off.
            switch = machine.wait_until(lambda: machine.shapes(FAN_TYPE)[-1:], "the switch")[0]
            machine.change(lambda: machine.click(switch[2] - 10, middle(switch)[1]), FAN_TYPE)
            machine.press("esc")
            machine.wait_for_text("Boot Priority")
            machine.press("f10")
            machine.wait_for_text("Fan Control [Auto]->[DC Mode]", SAVE_AND_RESET)
            machine.press("ret")
            machine.wait_for_log(r"(?s)image setup at.*image setup at")
        machine.power_off()
    assert machine.variables.get("Airon", SETUP_GUID)[0] == 2  # Driven by its voltage.


def scroll_thumb(picture, box):
    """The middle of a scroll bar's thumb in a part of the screen: the rightmost white stroke that is at least 10 pixels
    long and at most 4 wide. None while the part shows no such stroke."""
    left, top, right, bottom = box

    def white(x, y):
        return min(picture.getpixel((x, y))) >= 250

    for x in range(right - 1, left + 4, -1):
        rows = [y for y in range(top, bottom) if white(x, y)]
        if len(rows) >= 10 and rows[-1] - rows[0] == len(rows) - 1 and not white(x - 4, (rows[0] + rows[-1]) // 2):
            return x - 1, (rows[0] + rows[-1]) // 2
    return None


def numbers_shown(machine):
    """The numbers of the loaders that the boot list shows."""
    return {int(word) for word, _, _ in machine.words(BOOT_PRIORITY) if word.isdigit()}


def test_thirty_boot_options_scroll_by_the_bar_and_the_wheel_and_keep_their_order(machine):
    options = 30
    machine.add_usb_device("usb-tablet")
    stick = machine.add_usb(machine.disk({LOADER: image("payload_app")}))
    for number in range(options):
        machine.variables.set(f"Boot{number:04X}", load_option(f"Loader {number + 1}", file_on(stick, LOADER)))
    machine.variables.set_words("BootOrder", *range(options))
    machine.enter_setup()
    machine.wait_until(lambda: {1, 2} <= numbers_shown(machine), "the first loaders")

    thumb = machine.wait_until(lambda: scroll_thumb(machine.screenshot(), BOOT_PRIORITY), "the boot list's scroll bar")
    machine.drag(thumb, (thumb[0], thumb[1] + (BOOT_PRIORITY[3] - BOOT_PRIORITY[1]) // 2))
    machine.wait_until(lambda: min(numbers_shown(machine), default=0) > 2, "the list to scroll by its bar")
    machine.screenshot("dashboard_boot_list_scrolled_by_its_bar")

    machine.point_at(*middle(BOOT_PRIORITY))
    for _ in range(options):  # Each notch, one entry back.
        if 1 in numbers_shown(machine):
            break
        machine.change(lambda: (machine.button(True, "wheel-up"), machine.button(False, "wheel-up")), BOOT_PRIORITY)
    assert 1 in numbers_shown(machine), "the wheel does not scroll the list back"

    first, second = (middle(entry) for entry in machine.shapes(BOOT_PRIORITY)[:2])
    machine.point_at(*first)
    machine.button(True)
    machine.change(lambda: machine.point_at(first[0], (first[1] + second[1]) // 2), BOOT_PRIORITY)
    machine.screenshot("dashboard_boot_entry_dragged")
    machine.change(lambda: machine.point_at(*first), BOOT_PRIORITY)  # Back to its place, which keeps the order.
    machine.button(False)

    machine.press("f10")
    machine.wait_for_text("Save & reset")
    assert not machine.shows("Boot Order"), "the scroll bar or the wheel reordered the options"
    machine.press("ret")
    machine.wait_for_log(r"(?s)image setup at.*image setup at")
    machine.power_off()
    assert machine.variables.words("BootOrder")[:options] == list(range(options))


def test_the_boot_menu_moves_with_plus_and_minus_and_boots_on_enter(machine):
    machine.add_sata(machine.disk({LOADER: image("payload_app")}))
    machine.add_usb(machine.disk({LOADER: image("payload_app")}))
    machine.enter_setup()
    machine.wait_for_text("Boot Priority")
    machine.press("f8")
    machine.wait_for_text("Boot Menu", BOOT_MENU)
    for key in ("kp_add", "minus", "kp_add"):  # Each moves the highlight, which a busy machine may draw late.
        machine.change(lambda: machine.press(key), BOOT_MENU)
    machine.wait_for_text("Boot Menu", BOOT_MENU)
    machine.screenshot("boot_menu")
    assert "payload: Boot" not in machine.log
    machine.press("ret")
    booted = machine.wait_for_log(r"payload: Boot([0-9A-F]{4})")[1]
    machine.power_off()
    # The menu lists the USB drive first; plus, minus and plus leave the highlight on the second entry.
    assert "SATA6G_1" in description(machine.variables.get(f"Boot{booted}"))


def test_a_fan_profile_leaves_the_fan_type_as_the_user_set_it(machine):
    machine.add_usb_device("usb-tablet")
    machine.enter_setup()
    machine.wait_for_text("Boot Priority")
    machine.press("f6")
    machine.wait_for_text("Optimize All")
    machine.click(*machine.wait_until(lambda: machine.place_of("Full Speed", FAN_SLIDER), "full speed"))
    machine.settle()
    machine.screenshot("fans_full_speed")  # Full speed has no type to pick: the switch is greyed.
    machine.click(*machine.wait_until(lambda: machine.place_of("Turbo", FAN_SLIDER), "the turbo mode"))
    machine.settle()
    machine.press("esc")
    machine.wait_for_text("Boot Priority")
    machine.press("f10")
    machine.wait_for_text("Fan Profile [Standard]->[Turbo]", SAVE_AND_RESET)
    machine.screenshot("save_and_reset_fan_profile")
    machine.press("ret")
    machine.wait_for_log(r"(?s)image setup at.*image setup at")
    machine.power_off()
    fans = machine.variables.get("Airon", SETUP_GUID)
    assert (fans[0], fans[1]) == (1, 2)  # Still "Auto", now in Turbo.
