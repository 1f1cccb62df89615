"""An Internet provider's end of a DSL line: a second guest, with Debian's kernel, pppoe-server and pppd."""

import re
import shutil
import socket
import subprocess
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
/usr/sbin/pppoe-server -I eth0 -S BIOS -C provider -L 203.0.113.1 -R 203.0.113.10
{{hang_up}}
echo router: ready
exec sleep 1000000
"""


def build_initramfs(folder, release, authentication, hang_up_after=None):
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
    put("/etc/ppp/pppoe-server-options", options.encode())
    put("/etc/ppp/options", b"")
    for secrets in ("pap-secrets", "chap-secrets"):
        put(f"/etc/ppp/{secrets}", f"{ACCOUNT} * {PASSWORD} *\n".encode())
    # Killing pppd leaves the session to the relay, which can only end it with a PADT.
    hang_up = f"(until pidof pppd; do sleep 1; done; sleep {hang_up_after}; kill -9 $(pidof pppd)) &"
    put("/init", INIT.replace("{hang_up}", hang_up if hang_up_after else "").encode())
    for empty in ("proc", "dev", "var/run"):
        (root / empty).mkdir(parents=True)
    subprocess.run("find . | cpio --quiet -o -H newc -R 0:0 > ../initramfs", shell=True, cwd=root, check=True)
    return folder / "initramfs"


class PppoeRouter:
    """Stands between a machine and an update server. `authentication` is a pppd option, such as "require-pap".
    With `hang_up_after`, the provider drops the session that many seconds after it began."""

    def __init__(self, folder, machine, server, authentication, hang_up_after=None):
        kernel = max(Path("/boot").glob("vmlinuz-*"))
        initramfs = build_initramfs(folder, kernel.name.removeprefix("vmlinuz-"), authentication, hang_up_after)
        self._line = socket.socketpair()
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
