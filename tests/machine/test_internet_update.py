"""The Internet update against dnsmasq, nginx and pppd."""

from contextlib import closing

import pytest

from internet_update import InternetUpdate
from machine import ROOT
from pppoe_router import ACCOUNT, PASSWORD, PppoeRouter
from update_server import GATEWAY, MASK, NAME_SERVER, UpdateServer


@pytest.fixture
def server(tmp_path):
    with closing(UpdateServer(tmp_path / "server")) as made:
        made.capsule = (ROOT / "build/out/update.CAP").read_bytes()
        made.file_name = made.publish(5221, made.capsule)
        yield made


def install(update):
    update.download()
    update.answer_yes("Download successfully")
    machine = update.machine
    entered = machine.log.count("setup: entered")
    machine.wait_for_log("image setup at")
    machine.press_until("delete", lambda: machine.log.count("setup: entered") > entered)
    machine.wait_for_text("5221")


def test_dhcp_from_a_machine_whose_network_is_off(machine, server):
    server.plug_in(machine)
    stick = machine.add_usb(machine.disk({server.file_name: server.capsule + b"an older, longer file"}))
    update = InternetUpdate(machine)
    update.start(network=False)
    update.answer_yes("enables the network")
    update.choose_internet()
    update.connect("DHCP")
    install(update)
    assert stick.read(server.file_name) == server.capsule


def test_fixed_addresses(machine, server):
    server.plug_in(machine)
    update = InternetUpdate(machine)
    update.start()
    update.connect("Fixed IP", *".".join(["198.51.100.77", MASK, GATEWAY, NAME_SERVER]).split("."))
    install(update)


@pytest.mark.parametrize("authentication", ["require-pap", "require-chap"])
def test_pppoe(machine, server, tmp_path, authentication):
    with closing(PppoeRouter(tmp_path, machine, server, authentication)) as router:
        update = InternetUpdate(machine)
        update.start()
        machine.wait_until(lambda: "router: ready" in router.log, "the router")
        update.connect("PPPoE", ACCOUNT, PASSWORD)
        install(update)
    assert PASSWORD not in machine.log and PASSWORD.encode().hex(" ") not in machine.log.lower()
