"""The way through the Internet update on the machine, at 1024 x 768."""

from machine import Dialog
from variable_store import PRIVATE

DIALOG = Dialog(200, 229, 850, 579)
HEADER = (0, 40, 1024, 90)  # The buttons at the top of the flash utility.
NETWORK_STACK = "D1405D16-7AFC-4695-BB12-41459D3695A2"


def switch_network(variables, on):
    """Without the network stack the board claims the cards, and no TCP4 is bound to them."""
    variables.set("NetworkStackVar", bytes([on]).ljust(8, b"\0"), NETWORK_STACK)


class InternetUpdate:
    def __init__(self, machine):
        self.machine = machine
        machine.add_usb_device("usb-tablet")

    def start(self, network=True):
        """Powers on into the flash utility."""
        variables = self.machine.variables
        variables.set("EnterJyUpdate", b"\1", "96569704-FCF8-4D11-9972-95C0E1FF65B7", PRIVATE)
        switch_network(variables, network)
        self.machine.power_on()
        self.choose_internet()

    def wait_for(self, text):
        self.machine.wait_for_text(text, DIALOG)

    def pick(self, card):
        self.machine.click(*self.machine.wait_until(lambda: self.machine.place_of(card, DIALOG), f"the card {card}"))
        self.machine.press("ret")

    def choose_internet(self):
        self.machine.wait_for_log("setup: entered")
        self.wait_for("update method")
        self.pick("via Internet")

    def connect(self, kind, *fields):
        self.wait_for("connection type")
        self.machine.screenshot("internet-types")
        self.pick(kind)
        if fields:
            self.wait_for("Please enter")
            for field in fields:
                self.machine.type(field, pause=0.15)
                self.machine.type("\t", pause=0.15)
            self.machine.screenshot(f"internet-{kind.split()[0].lower()}")
            self.machine.click_label("OK", DIALOG)

    def try_again(self, message="Connection Failed"):
        self.wait_for(message)
        self.machine.press("ret")
        self.machine.wait_until(lambda: not self.machine.shows(message, DIALOG), "the flash utility")
        self.machine.click(*self.machine.wait_until(lambda: self.machine.place_of("Internet", HEADER), "the Internet button"))

    def download(self):
        self.wait_for("Latest BIOS file")
        self.machine.screenshot("internet-latest")
        self.machine.press("ret")

    def answer_yes(self, question):
        self.wait_for(question)
        self.machine.press("ret")

    def confirm_update(self, preface):
        """The question whether to flash opens on No."""
        self.wait_for(preface)
        self.machine.press("left")
        self.machine.press("ret")
