"""The Internet update against dnsmasq, nginx, busybox httpd, Python's web server, pppoe-server and pppd."""

import time
from contextlib import closing, contextmanager

import pytest

from advanced_mode import AdvancedMode
from internet_update import DIALOG, InternetUpdate
from machine import ROOT, slowdown
from pppoe_router import ACCOUNT, PASSWORD, PppoeRouter
from update_server import DRIP, GATEWAY, INDEX, MASK, NAME_SERVER, SLOW, STEADY, UpdateServer


@contextmanager
def update_server(folder, **options):
    with closing(UpdateServer(folder, **options)) as made:
        made.capsule = (ROOT / "build/out/update.CAP").read_bytes()
        made.file_name = made.publish(5221, made.capsule)
        yield made


@pytest.fixture
def server(tmp_path):
    with update_server(tmp_path / "server") as made:
        yield made


def install(update):
    update.download()
    update.confirm_update("Download successfully")
    update.machine.wait_for_log("firmware version 5221")


def card_is_driven(machine):
    (card,) = machine.qmp("x-query-virtio")
    return machine.qmp("x-query-virtio-status", path=card["path"])["started"]


def test_dhcp_from_a_machine_whose_network_is_off(machine, server):
    server.plug_in(machine)
    stick = machine.add_usb(machine.disk({server.file_name: server.capsule + b"an older, longer file"}))
    update = InternetUpdate(machine)
    update.start(network=False)
    assert not card_is_driven(machine)
    update.answer_yes("enables the network")
    update.choose_internet()
    assert card_is_driven(machine)
    update.connect("DHCP")
    install(update)
    assert stick.read(server.file_name) == server.capsule
    assert stick.names() == [server.file_name]  # The new file took the old one's place, under its name.


def test_fixed_addresses(machine, server):
    server.plug_in(machine)
    update = InternetUpdate(machine)
    update.start()
    update.connect("Fixed IP", *".".join(["198.51.100.77", MASK, GATEWAY, NAME_SERVER]).split("."))
    install(update)


@contextmanager
def behind_pppoe(machine, server, authentication, **options):
    with closing(PppoeRouter(machine.folder, machine, server, authentication, **options)) as router:
        update = InternetUpdate(machine)
        update.start()
        machine.wait_until(lambda: "router: ready" in router.log, "the router")
        yield update
    assert PASSWORD not in machine.log and PASSWORD.encode().hex(" ") not in machine.log.lower()


def test_pppoe_with_pap(machine, server):
    with behind_pppoe(machine, server, "require-pap") as update:
        update.connect("PPPoE", ACCOUNT, PASSWORD)
        install(update)


def test_pppoe_with_chap_after_a_wrong_password(machine, server):
    with behind_pppoe(machine, server, "require-chap") as update:
        update.connect("PPPoE", ACCOUNT, "guess")
        machine.wait_for_log("CHAP_FAIL")
        update.try_again()
        update.connect("PPPoE", "", PASSWORD)  # The account is still there.
        update.download()
        update.wait_for("Download successfully")


def test_a_name_server_that_is_silent_and_a_server_that_answers_garbage_or_drips(machine, server):
    server.plug_in(machine)
    (server.www / INDEX).write_bytes(b"<html><body>Moved elsewhere</body></html>\r\n")
    update = InternetUpdate(machine)
    update.start()
    update.connect("DHCP")
    update.wait_for("could not be read")
    machine.screenshot("internet-unreadable-index")
    update.try_again("could not be read")

    # Nobody answers at that address; the public name server does, ten seconds later.
    update.connect("Fixed IP", *".".join(["198.51.100.77", MASK, GATEWAY, "192.0.2.99"]).split("."))
    update.wait_for("Looking up the update server")
    machine.screenshot("internet-waiting")
    update.try_again("could not be read")

    server.publish(5221, server.capsule, DRIP)
    update.connect("DHCP")
    update.download()
    started = time.monotonic()
    update.wait_for("too slowly")
    assert time.monotonic() - started < slowdown(90)
    machine.screenshot("internet-too-slow")


def test_pppoe_refusing_ms_chap_v2(machine, server):
    with behind_pppoe(machine, server, "require-mschap-v2") as update:
        update.connect("PPPoE", ACCOUNT, PASSWORD)
        update.wait_for("Connection Failed")
        machine.wait_for_log("LCP Send NACK Message")
        assert "PPP_CHAP_PROTOCOL" not in machine.log


def test_pppoe_hanging_up_during_the_download(machine, server):
    server.publish(5221, server.capsule, STEADY)
    with behind_pppoe(machine, server, "require-pap", hang_up_after=30) as update:
        update.connect("PPPoE", ACCOUNT, PASSWORD)
        update.download()
        machine.wait_for_log("Download_File")
        started = time.monotonic()
        machine.wait_for_log("PPPOEReceivePADT")
        update.wait_for("Connection Failed")
        assert time.monotonic() - started < slowdown(30)


def test_pppoe_with_a_concentrator_that_offers_late(machine, server):
    with behind_pppoe(machine, server, "require-pap", offer_delay=1.2) as update:
        update.connect("PPPoE", ACCOUNT, PASSWORD)
        update.wait_for("Latest BIOS file")
        assert "HostUniq =" not in machine.log  # Each late offer answered a request of this discovery.


@pytest.mark.parametrize("service", ["internet", None], ids=["service-internet", "no-service-named"])
def test_pppoe_with_a_providers_concentrator(machine, server, service):
    with behind_pppoe(machine, server, "require-pap", service=service) as update:
        update.connect("PPPoE", ACCOUNT, PASSWORD)
        install(update)


@pytest.mark.parametrize(
    "line",
    [
        pytest.param({"lose_first_ipcp_request": True}, id="first-ipcp-request-lost"),
        pytest.param({"router_waits_for_ipcp": True}, id="peer-ipcp-waits-to-be-asked"),
    ],
)
def test_pppoe_ipcp_that_must_ask_and_ask_again(machine, server, line):
    with behind_pppoe(machine, server, "require-chap", **line) as update:
        update.connect("PPPoE", ACCOUNT, PASSWORD)
        update.wait_for("Latest BIOS file")
    if "lose_first_ipcp_request" in line:
        assert "IPCP Configure-Request unanswered, sent again" in machine.log


def test_pppoe_with_a_pppd_that_waits_to_be_spoken_to(machine, server):
    with behind_pppoe(machine, server, "require-chap", silent=True) as update:
        update.connect("PPPoE", ACCOUNT, PASSWORD)
        update.wait_for("Latest BIOS file")
        machine.screenshot("internet-silent-peer")


def download_from(machine, server):
    server.plug_in(machine)
    update = InternetUpdate(machine)
    update.start()
    update.connect("DHCP")
    return update


@pytest.mark.parametrize(
    "web, nginx",
    [
        pytest.param("python", "", id="python-http-server"),
        pytest.param("nginx", "gzip on; gzip_types *; gzip_min_length 0;", id="nginx-gzip"),
        pytest.param("nginx", "location /pub/NORV/mb/idx/ { ssi on; ssi_types *; }", id="nginx-chunked-index"),
        pytest.param("busybox", "", id="busybox-httpd-script-without-length"),
    ],
)
def test_everyday_servers(machine, tmp_path, web, nginx):
    with update_server(tmp_path / "server", web=web, nginx=nginx) as server:
        update = download_from(machine, server)
        update.download()
        update.wait_for("Download successfully")


def test_dhcp_on_a_network_whose_own_name_server_alone_answers(machine, tmp_path):
    with update_server(tmp_path / "server", public_name_server=False) as server:
        update = download_from(machine, server)
        started = time.monotonic()
        update.wait_for("Latest BIOS file")
        assert time.monotonic() - started < slowdown(20)  # The public name server was not waited for.
        install(update)


def test_nginx_closing_the_connection_while_the_offer_is_read(machine, tmp_path):
    with update_server(tmp_path / "server", nginx="keepalive_timeout 5s;") as server:
        update = download_from(machine, server)
        update.wait_for("Latest BIOS file")
        # The user reads the offer for longer than the server keeps an idle connection: this wait is what is tested.
        time.sleep(10)
        update.download()
        update.wait_for("Download successfully")
        machine.wait_for_log("connecting again")


def call_off_a_slow_download(machine, server, shown, call_off, acknowledge, names):
    """The download is called off while it drips in, and the update utility goes back to its first box with nothing
    flashed. `shown` is what the box shows first, once the download is under way and can be called off; `names` name
    the pictures of the box then and once called off."""
    server.publish(5221, server.capsule, SLOW)
    update = download_from(machine, server)
    update.download()
    machine.wait_for_text(shown, DIALOG)
    machine.screenshot(names[0])
    call_off()
    update.wait_for("download was cancelled")
    machine.screenshot(names[1])
    acknowledge()
    update.wait_for("update method")
    assert "flash: checking" not in machine.log


def test_escape_during_a_slow_download(machine, server):
    call_off_a_slow_download(machine, server, "Progress", lambda: machine.press("esc"), lambda: machine.press("ret"),
                             ("internet-downloading", "internet-called-off"))


def test_cancel_clicked_during_a_slow_download(machine, server):
    call_off_a_slow_download(machine, server, "Cancel", lambda: machine.click_label("Cancel", DIALOG),
                             lambda: machine.click_label("OK", DIALOG),
                             ("internet-download-cancel", "internet-called-off-by-pointer"))


def test_a_tampered_download_leaves_the_good_capsule_on_the_stick(machine, server):
    tampered = bytearray(server.capsule)
    tampered[len(tampered) // 2] ^= 0xFF
    server.publish(5221, bytes(tampered))
    stick = machine.add_usb(machine.disk({server.file_name: server.capsule}))
    update = download_from(machine, server)
    update.download()
    update.wait_for("Selected file is not")
    assert stick.read(server.file_name) == server.capsule


def test_a_stick_that_takes_no_copy_is_told_of_and_keeps_its_file(machine, server):
    stick = machine.add_usb(machine.disk({server.file_name: b"an older file"}), read_only=True)
    update = download_from(machine, server)
    update.download()
    update.wait_for("could not be copied to the USB flash drive")
    machine.screenshot("internet-not-copied")
    machine.press("ret")  # No, on which the question opens.
    machine.wait_until(lambda: not machine.shows("could not be copied", DIALOG), "the flash utility")
    assert stick.read(server.file_name) == b"an older file"


def test_the_restart_for_the_network_says_that_unsaved_settings_will_be_lost(machine):
    update = InternetUpdate(machine)
    setup = AdvancedMode(machine).enter()
    setup.open_tab("Advanced")
    setup.focus("Firmware TPM")
    setup.press("ret", "down", "ret")
    setup.open_tab("Tool")
    setup.open("BIOS Update Utility")
    update.choose_internet()
    update.wait_for("will be lost")
    machine.screenshot("internet-unsaved-changes")
    machine.press("right")  # To No.
    machine.press("ret")
    machine.wait_until(lambda: not machine.shows("will be lost", DIALOG), "the question to go")
    assert "EnableNetworkStack" not in machine.log
