"""An Internet provider's end of a DSL line: a second guest, with Debian's kernel, pppoe-server and pppd."""

import re
import shutil
import socket
import struct
import subprocess
import threading
from pathlib import Path

from update_server import CONCENTRATOR, GATEWAY, MASK, NAME_SERVER

ACCOUNT, PASSWORD = "ada", "zq7-wx"

MODULES = """virtio_ring virtio virtio_pci_modern_dev virtio_pci_legacy_dev virtio_pci failover net_failover virtio_net
             slhc ppp_generic pppox pppoe ppp_async""".split()
PROGRAMS = ["/bin/busybox", "/usr/sbin/pppd", "/usr/sbin/pppoe", "/usr/sbin/pppoe-server"]

INIT = f"""#!/bin/busybox sh
/bin/busybox --install -s /bin
mount -t proc proc /proc; mount -t devtmpfs dev /dev; mkdir /dev/pts; mount -t devpts devpts /dev/pts
for module in {" ".join(MODULES)}; do insmod /$module.ko; done
ifconfig eth0 up; ifconfig eth1 {CONCENTRATOR} netmask {MASK}; route add default gw {GATEWAY}
echo 1 > /proc/sys/net/ipv4/ip_forward
/usr/sbin/pppoe-server -I eth0 {{service}} -C provider -L 203.0.113.1 -R 203.0.113.10
{{hang_up}}
echo router: ready
exec sleep 1000000
"""


def build_initramfs(folder, release, authentication, hang_up_after=None, silent=False, service="BIOS"):
    root = folder / "root"

    def put(path, data):
        (root / path.lstrip("/")).parent.mkdir(parents=True, exist_ok=True)
        (root / path.lstrip("/")).write_bytes(data)
        (root / path.lstrip("/")).chmod(0o700)

    libraries = re.findall(r"(/\S+) \(0x", subprocess.check_output(["ldd", *PROGRAMS[1:]], text=True))
    for path in {*PROGRAMS, *libraries}:
        put(path, Path(path).read_bytes())
    modules = {path.stem: path for path in Path("/lib/modules", release).rglob("*.ko")}
    for name in MODULES:
        shutil.copy(modules[name], root)
    options = f"{authentication} ms-dns {NAME_SERVER} lcp-echo-interval 2 lcp-echo-failure 10 debug logfile /dev/console"
    if silent:
        options += " silent"
    put("/etc/ppp/pppoe-server-options", options.encode())
    put("/etc/ppp/options", b"")
    for secrets in ("pap-secrets", "chap-secrets"):
        put(f"/etc/ppp/{secrets}", f"{ACCOUNT} * {PASSWORD} *\n".encode())
    # Killing pppd leaves the session to the relay, which can only end it with a PADT.
    hang_up = f"(until pidof pppd; do sleep 1; done; sleep {hang_up_after}; kill -9 $(pidof pppd)) &"
    init = INIT.replace("{hang_up}", hang_up if hang_up_after else "")
    put("/init", init.replace("{service}", f"-S {service}" if service else "").encode())
    for empty in ("proc", "dev", "var/run"):
        (root / empty).mkdir(parents=True)
    subprocess.run("find . | cpio --quiet -o -H newc -R 0:0 > ../initramfs", shell=True, cwd=root, check=True)
    return folder / "initramfs"


def is_ipcp_request(frame):
    """A session frame that carries an IPCP Configure-Request."""
    return frame[12:14] == b"\x88\x64" and frame[20:22] == b"\x80\x21" and frame[22:23] == b"\x01"


class Line:
    """A line between two socket netdevs, which can hold each offer (PADO) back for `offer_delay` seconds, lose the
    machine's first IPCP Configure-Request, or keep the router's from the machine until the machine has asked itself;
    it passes the rest. QEMU sends each frame on such a socket behind its length, four bytes in network order."""

    def __init__(self, offer_delay=None, lose_first_ipcp_request=False, router_waits_for_ipcp=False):
        self.delay = offer_delay
        self._to_lose = 1 if lose_first_ipcp_request else 0
        self._router_waits = router_waits_for_ipcp
        self._machine_asked = False
        self._machine, machine_end = socket.socketpair()
        self._router, router_end = socket.socketpair()
        self.ends = (router_end, machine_end)  # As a direct line has them: the router's first.
        self._locks = {self._machine: threading.Lock(), self._router: threading.Lock()}
        for source, sink, late in ((self._machine, self._router, False), (self._router, self._machine, True)):
            threading.Thread(target=self._carry, args=(source, sink, late), daemon=True).start()

    @staticmethod
    def _is_offer(frame):
        return frame[12:14] == b"\x88\x63" and frame[15:16] == b"\x07"

    def _send(self, sink, frame):
        with self._locks[sink]:
            try:
                sink.sendall(struct.pack(">I", len(frame)) + frame)
            except OSError:
                pass  # The line is being taken down.

    def _passes(self, frame, from_router):
        if not is_ipcp_request(frame):
            return True
        if from_router:
            return self._machine_asked or not self._router_waits
        if self._to_lose:
            self._to_lose -= 1
            return False
        self._machine_asked = True
        return True

    def _carry(self, source, sink, from_router):
        reader = source.makefile("rb")
        try:
            while len(header := reader.read(4)) == 4:
                frame = reader.read(struct.unpack(">I", header)[0])
                if not self._passes(frame, from_router):
                    continue
                if from_router and self.delay and self._is_offer(frame):
                    threading.Timer(self.delay, self._send, (sink, frame)).start()
                else:
                    self._send(sink, frame)
        except OSError:
            pass

    def close(self):
        for end in (self._machine, self._router):
            end.shutdown(socket.SHUT_RDWR)  # Wakes the readers, which keep the sockets open.
            end.close()


class PppoeRouter:
    """Stands between a machine and an update server. `authentication` is a pppd option, such as "require-pap".
    With `hang_up_after`, the provider drops the session that many seconds after it began; with `silent`, pppd waits for
    the machine to speak first; `service` is the one that the concentrator offers, None for none named. `line` holds
    the options of a `Line` between them."""

    def __init__(self, folder, machine, server, authentication, hang_up_after=None, silent=False, service="BIOS",
                 **line):
        kernel = max(Path("/boot").glob("vmlinuz-*"))
        release = kernel.name.removeprefix("vmlinuz-")
        initramfs = build_initramfs(folder, release, authentication, hang_up_after, silent, service)
        self._slow_line = Line(**line) if line else None
        self._line = self._slow_line.ends if self._slow_line else socket.socketpair()
        ours, theirs = (end.fileno() for end in self._line)
        machine.descriptors.append(theirs)
        machine.add_network(f"socket,fd={theirs}")

        self._log = folder / "router.log"
        self._log.touch()
        command = ["qemu-system-x86_64", "-nodefaults", "-m", "256", "-display", "none", "-serial", f"file:{self._log}"]
        command += ["-kernel", kernel, "-initrd", initramfs, "-append", "console=ttyS0 quiet ipv6.disable=1"]
        for number, backend in enumerate((f"socket,fd={ours}", f"tap,fd={server.tap}")):
            card = f"virtio-net-pci,netdev=net{number},mac=52:54:00:00:00:0{number},romfile="
            command += ["-netdev", f"{backend},id=net{number}", "-device", card]
        self._process = subprocess.Popen(command, stdin=subprocess.DEVNULL, pass_fds=[ours, server.tap])

    @property
    def log(self):
        return self._log.read_text(errors="replace")

    def close(self):
        self._process.kill()
        self._process.wait()
        for end in self._line:
            end.close()
        if self._slow_line:
            self._slow_line.close()
