"""The platform's own pages that build themselves as they are used: an iSCSI attempt added on the network card."""

from advanced_mode import PAGE, VALUE_X, AdvancedMode

INITIATOR = "iqn.norv.test"
TARGET = "iqn.norv.target"
NETWORK_STACK = "D1405D16-7AFC-4695-BB12-41459D3695A2"


def type_into_row(setup, text):
    for character in text:
        setup.change(lambda: setup.machine.type(character, pause=0), quiet=0)
    setup.machine.press("ret")


def open_iscsi(setup):
    setup.open_tab("Advanced")
    setup.press("end")
    setup.open("iSCSI Configuration", "up")
    return setup


def test_an_iscsi_attempt_added_on_the_network_card_is_listed_and_kept(machine):
    machine.add_network()
    machine.variables.set("NetworkStackVar", b"\1" + bytes(7), NETWORK_STACK)  # IPv4 on, for the card to be bound.
    setup = open_iscsi(AdvancedMode(machine).enter())
    setup.focus("iSCSI Initiator Name")  # The card's attempts need a name for the board first.
    type_into_row(setup, INITIATOR)
    setup.open("Add an Attempt")
    setup.open("MAC")
    setup.focus("Target Name")
    type_into_row(setup, TARGET)
    setup.open("Save Changes")
    assert "MAC" in setup.focused()  # The attempt's page closed itself, as its driver asked.
    setup.press("esc")
    machine.screenshot("iscsi-listed")
    assert machine.shows("Attempt 1", PAGE)
    machine.power_off()

    setup = open_iscsi(AdvancedMode(machine).enter())
    setup.open("Attempt 1")
    setup.focus("Target Name")
    machine.screenshot("iscsi-kept")
    top, bottom = setup.focus_band()
    assert machine.shows(TARGET, (VALUE_X - 90, top, 810, bottom))
