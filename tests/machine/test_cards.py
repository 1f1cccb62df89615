"""Cards and disks as a platform engineer plugs them in: option ROMs, a network boot, and names that tell them apart."""

from contextlib import closing

import pytest

from advanced_mode import AdvancedMode, alike
from machine import LOADER, image
from update_server import UpdateServer

IPXE = "/usr/lib/ipxe/qemu"
MENU = (256, 296, 768, 562)  # The boot menu's list.
MENU_FOCUS = (14, 85, 104)
DRIVER_ROW = (500, 208, 820, 230)
SCRIPT = "#!ipxe\necho The script runs\nchain payload.efi\n"


def focused_entry(machine):
    screen = machine.screenshot()
    lit = [y for y in range(MENU[1], MENU[3]) if screen.getpixel((700, y)) == MENU_FOCUS]
    return machine.read_screen((MENU[0], lit[0], MENU[2], lit[-1])) if lit else ""


def boot_from_menu(machine, wanted):
    """F8 during POST, then down to the entry that reads so."""
    machine.press_until("f8", lambda: machine.shows("Please select boot device"))
    machine.wait_until(lambda: focused_entry(machine), "the boot menu")
    while wanted.lower() not in (entry := focused_entry(machine)).lower():
        machine.press("down")
        machine.wait_until(lambda: focused_entry(machine) != entry, "the next entry")
    machine.press("ret")


def descriptions(machine):
    """Of the Boot#### variables, by number."""
    found = {}
    for number in range(0x40):
        if value := machine.variables.get(f"Boot{number:04X}"):
            text = value[6:]
            end = next(at for at in range(0, len(text), 2) if text[at : at + 2] == b"\0\0")
            found[number] = text[:end].decode("utf-16-le")
    return found


def focused_value(machine, setup):
    top, bottom = setup.focus_band()
    return machine.read_screen((518, top + 6, 794, bottom - 6))  # Inside the field's frame.


def change_the_mtu(machine, setup):
    setup.focus("MTU")
    for character in "1400":
        setup.change(lambda: machine.type(character, pause=0), quiet=0)
    machine.press("ret")
    setup.press("down")
    setup.focus("MTU", "up")
    machine.screenshot("ipxe-page")
    assert "1400" in focused_value(machine, setup)


@pytest.fixture
def boot_server(tmp_path):
    with closing(UpdateServer(tmp_path / "server", boot_file="script.ipxe")) as made:
        (made.tftp / "script.ipxe").write_text(SCRIPT)
        (made.tftp / "payload.efi").write_bytes(image("payload_app"))
        yield made


def test_option_roms_bring_their_pages_and_the_network_boots(machine, boot_server):
    machine.descriptors += boot_server.descriptors
    machine.add_network(f"tap,fd={boot_server.tap}", "e1000e", f"{IPXE}/efi-e1000e.rom")
    machine.add_network(card="virtio-net-pci", rom=f"{IPXE}/efi-virtio.rom")
    machine.variables.set_words("Timeout", 0xFFFF)
    setup = AdvancedMode(machine).enter()
    setup.open_tab("Advanced")
    drivers = []
    for step in ("end", "up"):  # The cards' pages come last.
        setup.press(step, "ret")
        machine.wait_for_text("Version")
        machine.screenshot(f"ipxe-page-opened-by-{step}")
        drivers.append(machine.read_screen(DRIVER_ROW))
        # The texts above it are there to be read, and the page is opened to be set.
        assert alike(setup.focused_still(), "MTU"), "the card's page opens on its first setting"
        if "8257" in drivers[-1]:
            change_the_mtu(machine, setup)
        setup.press("esc")
    assert "virtio" in " ".join(drivers) and "8257" in " ".join(drivers), drivers

    machine.restart()
    boot_from_menu(machine, "82574")
    number = int(machine.wait_for_log(r"payload: Boot([0-9A-F]{4})")[1], 16)
    machine.power_off()
    assert "82574l" in descriptions(machine)[number]


def test_four_disks_read_apart_and_each_boots_its_own(machine):
    files = {LOADER: image("payload_app")}
    machine.add_usb(machine.disk(files))
    machine.add_sata(machine.disk(files), model="QEMU HARDDISK")  # The stick's model, too.
    for number, device in enumerate(("nvme,serial=NORV1,addr=5", "virtio-blk-pci,addr=6")):
        disk = machine.disk(files)
        machine.options += ["-drive", f"if=none,id=disk{number},format=raw,file={disk.path}"]
        machine.options += ["-device", f"{device},drive=disk{number}"]
    machine.variables.set_words("Timeout", 0xFFFF)

    booted = {}
    for place in ("USB", "SATA6G_1", "PCI 5.0 NVMe", "PCI 6.0"):
        machine.restart()
        boot_from_menu(machine, place)
        booted[place] = int(machine.wait_for_log(r"payload: Boot([0-9A-F]{4})")[1], 16)
    machine.power_off()

    names = descriptions(machine)
    assert len(set(names.values())) == len(names) == 4, names
    for place, number in booted.items():
        assert place in names[number]


def test_two_sticks_alike_on_two_controllers_are_named_apart(machine):
    for controller in ("xhci1", "xhci2"):
        machine.add_usb(machine.disk({LOADER: image("payload_app")}), controller=controller)
    machine.power_on()
    machine.press_until("f8", lambda: machine.shows("Please select boot device"))
    machine.wait_until(lambda: focused_entry(machine), "the boot menu")
    machine.screenshot("boot_menu_two_sticks")
    machine.power_off()
    sticks = [name for name in descriptions(machine).values() if "USB" in name]
    assert len(sticks) == 2 and sticks[0] != sticks[1], sticks
