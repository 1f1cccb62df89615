"""Power cuts during a save, and a user who acts at random. RANDOM_EVENTS and RANDOM_SEED change that run."""

import os
import random
import signal
import time

import flash_trace
import rom
from advanced_mode import AdvancedMode
from machine import LOADER, PATIENCE, Dialog, image, slowdown
from test_text_mode import PASSWORDS
from variable_store import STORE_SIZE, STORED, VariableStore

KEYS = "down down down down up up left right right ret ret ret esc esc tab spc pgdn home end kp_add minus 1 a".split()
KEYS += "f1 f2 f3 f5 f6 f7 f8 f10 f12 delete".split()
OTHERS = "5B3F2E1D-0C4B-4A69-8F7E-6D5C4B3A2910"  # The vendor of the variables that an operating system leaves.


def frozen_store(machine):
    """The variable store as a power cut would leave it now."""
    machine.process.send_signal(signal.SIGSTOP)
    os.waitpid(machine.process.pid, os.WUNTRACED)
    with open(machine.flash, "rb") as flash:
        store = os.pread(flash.fileno(), STORE_SIZE, rom.PLATFORM_AT)
    machine.process.send_signal(signal.SIGCONT)
    return store


def start_with_store(machine, store):
    """Gives the settings, once the platform has made what it can of the store."""
    machine.power_off()
    with open(machine.flash, "r+b") as flash:
        os.pwrite(flash.fileno(), store, rom.PLATFORM_AT)
    machine.power_on()
    # The platform first mends the store that the cut left: on a loaded machine that start takes several times as long
    # as a plain one.
    machine.wait_for_log("firmware version", seconds=3 * PATIENCE)
    machine.power_off()
    names = ("Setup", "QALOVUSetup", "Timeout", "PlatformLang", "BiosEventLog")
    return {name: machine.variables.get(name) for name in names}


def test_a_power_cut_during_a_save_leaves_each_variable_old_or_new(machine):
    cuts = 20
    setup = AdvancedMode(machine).enter()
    setup.open_tab("Advanced")
    setup.open("Firmware TPM")
    setup.press("end", "ret", "f10")

    stores = [frozen_store(machine)]
    machine.press("ret")
    deadline = time.monotonic() + slowdown(120)
    while machine.log.count("image loader at") < 2:
        assert time.monotonic() < deadline, "no reset after the save"
        if (store := frozen_store(machine)) != stores[-1]:
            stores.append(store)
        time.sleep(0.0002)  # Paces the looks at the store, each state a place for a cut; no effect is awaited.

    chosen = sorted({(len(stores) - 1) * cut // (cuts + 1) for cut in range(cuts + 2)})
    old, *between, new = [start_with_store(machine, stores[index]) for index in chosen]
    print(f"{len(between)} cuts of {len(stores)} states")
    assert old["Setup"] != new["Setup"] and old["BiosEventLog"] != new["BiosEventLog"]
    for settings in between:
        assert all(value in (old[name], new[name]) for name, value in settings.items())
        # The log of the changes comes first, so no cut leaves a setting new that it does not name.
        assert settings["Setup"] == old["Setup"] or settings["BiosEventLog"] == new["BiosEventLog"]


def fill_store(machine, count, room, deleted=False):
    """Variables as an operating system may leave them, until the store has only that many bytes free; or their old
    values, which take the room until the platform rewrites the store."""
    machine.power_on()  # The platform and setup store their own variables first.
    machine.wait_for_log("firmware version", seconds=3 * PATIENCE)
    machine.power_off()
    each = (machine.variables.room() - room) // count
    for n in range(count):
        name = f"Leftover{n:02}"
        record = each - each % 4  # A header of 60 bytes, the name and the value, which the next record follows aligned.
        machine.variables.set(name, bytes([n]) * (record - 60 - 2 * (len(name) + 1)), OTHERS, STORED)
        if deleted:
            machine.variables.set(name, b"", OTHERS)
    assert room <= machine.variables.room() < room + count * 4


def change_tpm_and_save(machine):
    setup = AdvancedMode(machine).enter()
    setup.open_tab("Advanced")
    setup.open("Firmware TPM")
    setup.press("end", "ret", "f10")


def test_a_save_into_a_nearly_full_store_is_refused_and_leaves_the_chip_as_it_was(machine):
    fill_store(machine, 61, 1200)
    planted = {key: value for key, value in machine.variables.all().items() if key[1] == OTHERS}
    change_tpm_and_save(machine)
    before = frozen_store(machine)
    machine.press("ret")
    machine.wait_for_text("nearly full", Dialog(200, 229, 850, 579))
    machine.wait_for_log("setup: the variable store has")
    machine.screenshot("variable-store-full")
    assert frozen_store(machine) == before
    machine.power_off()
    assert {key: value for key, value in machine.variables.all().items() if key[1] == OTHERS} == planted
    assert len(planted) == 61


def test_the_store_reads_whole_at_every_point_of_the_platforms_rewrite(machine):
    """Old values fill the end of the store, which the room that it reports leaves out: the save goes ahead, and the
    platform rewrites the store. A cut anywhere in that rewrite leaves every variable old or new for the platform to
    find, in the store or in the spare copy that it finishes the rewrite from."""
    fill_store(machine, 61, 600, deleted=True)
    chip = machine.flash.read_bytes()
    options, trace = flash_trace.options(machine.folder)
    machine.options += options
    change_tpm_and_save(machine)
    machine.press("ret")
    machine.wait_until(lambda: machine.log.count("image loader at") >= 2, "the reset after the save")
    machine.power_off()

    changes = flash_trace.changes(trace)
    erased = [n for n, (at, data) in enumerate(changes) if len(data) > 1 and at >= rom.PLATFORM_AT]
    assert erased, "the save did not make the platform rewrite the store"
    cuts = 16
    window = range(erased[0] - 1, erased[0] + 2 * STORE_SIZE + 200)  # The spare copy, then the store itself.
    cut_chip = machine.folder / "cut.rom"

    def variables(cut):
        cut_chip.write_bytes(flash_trace.replayed(chip, changes[:cut]))
        return VariableStore(cut_chip).all()

    old, new = variables(0), variables(len(changes))
    setup = next(key for key in old if key[0] == "Setup")
    assert old[setup] != new[setup]
    for cut in window[:: len(window) // cuts]:
        found = variables(cut)
        for key, value in old.items():
            assert found.get(key) in (value, new.get(key)), f"{key[0]} after {cut - window.start} writes of the rewrite"


def forget_passwords_and_countdown(machine):
    """Passwords that the user set by chance, and a countdown too short for a busy machine to take DEL in."""
    name, guid = PASSWORDS
    machine.variables.set(name, b"", guid)
    machine.variables.set("Timeout", b"")


def test_a_random_user_breaks_nothing(machine):
    dice = random.Random(int(os.environ.get("RANDOM_SEED", 1)))
    machine.add_usb_device("usb-tablet")
    machine.add_usb(machine.disk({LOADER: image("payload_app")}))
    machine.add_sata(machine.disk({LOADER: image("payload_app")}))
    AdvancedMode(machine).enter()
    options = sorted(machine.variables.words("BootOrder"))

    for _ in range(int(os.environ.get("RANDOM_EVENTS", 250))):
        if "image payload_app" in (log := machine.log) or log.count("firmware version") > 1:
            machine.power_off()
            forget_passwords_and_countdown(machine)
            machine.enter_setup()
        if dice.random() < 0.75:
            machine.press(dice.choice(KEYS))
        else:
            machine.click(dice.randrange(1024), dice.randrange(768), pause=0.03)
        time.sleep(0.08)  # A user's pace, whose keys may come faster than the firmware takes them; no effect is awaited.

    machine.power_off()
    order = machine.variables.words("BootOrder")
    assert len(order) == len(set(order)) and len(options) == 2
    forget_passwords_and_countdown(machine)
    machine.enter_setup()
