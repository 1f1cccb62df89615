"""A small Internet with the maker's update server on it: dnsmasq and nginx, Python's own web server, or a script behind
busybox httpd, in namespaces of their own.

A machine joins through a tap. The name server and the web server lie beyond its gateway, so routes are needed.
Nothing here needs root or can reach a real network, and all of it ends when `descriptors` are closed.
"""

import argparse
import fcntl
import os
import socket
import struct
import subprocess
import sys
import time
from pathlib import Path

GATEWAY, MASK, FIRST_LEASE, LAST_LEASE = "198.51.100.1", "255.255.255.0", "198.51.100.100", "198.51.100.150"
NAME_SERVER, WEB_SERVER = "192.0.2.53", "192.0.2.80"
CONCENTRATOR, SUBSCRIBERS = "198.51.100.2", "203.0.113.0/24"  # Kept free for a PPPoE router.

INDEX = "pub/NORV/mb/idx/AM4/private/TARNO-K510M-D.idx"
RELEASES = "pub/NORV/mb/releases"
# A byte a second, 2 KiB a second (just above what the firmware takes for a server that still works), and 64 KiB.
DRIP, SLOW, STEADY = "pub/NORV/mb/drip", "pub/NORV/mb/slow", "pub/NORV/mb/steady"

TUNSETIFF, IFF_TAP, IFF_NO_PI = 0x400454CA, 0x0002, 0x1000

# Sends each file as a small CGI program does: with no length, so that only the server's close ends the answer.
CAT_SCRIPT = """#!/bin/sh
printf 'Content-Type: application/octet-stream\\r\\n\\r\\n'
exec cat "$1"
"""

NGINX = """
daemon off; master_process off; user root root; pid nginx.pid;
events {}
http {
  root www; access_log access.log; keepalive_timeout 1h;
  client_body_temp_path temp; proxy_temp_path temp; fastcgi_temp_path temp; uwsgi_temp_path temp; scgi_temp_path temp;
  server {
    listen %s:80;
    location /pub/NORV/mb/drip/ { limit_rate 1; }
    location /pub/NORV/mb/slow/ { limit_rate 2k; }
    location /pub/NORV/mb/steady/ { limit_rate 64k; }
    %s
  }
}
"""


class UpdateServer:
    def __init__(self, folder, boot_file=None, web="nginx", nginx="", public_name_server=True):
        """With a boot file, DHCP names it, and TFTP serves it and the rest of `tftp` to a network boot agent. `web` is
        "nginx", with the directives `nginx` added to its server, "python" for `python3 -m http.server` as it comes, or
        "busybox" for busybox httpd, which serves the files through a script. Without `public_name_server`, the name
        server that DHCP names, at the gateway, is the only one that answers: the public one takes queries and is
        silent."""
        self.folder = Path(folder).resolve()
        self.www = self.folder / "www"
        self.tftp = self.folder / "tftp"
        for served in (self.www, self.tftp):
            served.mkdir(parents=True, exist_ok=True)
        self._lifeline, theirs = socket.socketpair()
        isolated = ["unshare", "--map-root-user", "--net", "--pid", "--fork", "--kill-child"]
        options = ["--web", web, "--nginx", nginx, *(["--boot-file", boot_file] if boot_file else [])]
        options += [] if public_name_server else ["--silent-public-name-server"]
        command = [*isolated, sys.executable, "-B", __file__, *options]
        self._process = subprocess.Popen(command, cwd=self.folder, stdin=theirs)
        theirs.close()
        _, taps, _, _ = socket.recv_fds(self._lifeline, 1, 1)
        if not taps:
            raise RuntimeError("the update server did not start; it needs user namespaces and /dev/net/tun")
        self.tap = taps[0]
        self.descriptors = [self.tap, self._lifeline.fileno()]

    def plug_in(self, qemu):
        qemu.descriptors += self.descriptors
        qemu.add_network(f"tap,fd={self.tap}")

    def publish(self, version, capsule, folder=RELEASES):
        """Offers this release, and returns the name of the file inside its archive."""
        stem = f"TARNO-K510M-D-NORV-{version}"
        releases = self.www / folder
        releases.mkdir(parents=True, exist_ok=True)
        (releases / f"{stem}.CAP").write_bytes(capsule)
        subprocess.run(["zip", "--quiet", "--move", f"{stem}.zip", f"{stem}.CAP"], cwd=releases, check=True)
        (self.www / INDEX).parent.mkdir(parents=True, exist_ok=True)
        entry = f"<version> {version}\r\n<release-date> {time.strftime('%d/%m/%Y')}\r\n<path> /{folder}/{stem}.zip\r\n"
        (self.www / INDEX).write_bytes(entry.encode())
        return f"{stem}.CAP"

    def close(self):
        os.close(self.tap)
        self._lifeline.close()
        self._process.kill()
        self._process.wait()


def open_tap():
    tap = os.open("/dev/net/tun", os.O_RDWR)
    fcntl.ioctl(tap, TUNSETIFF, struct.pack("16sH22x", b"tap0", IFF_TAP | IFF_NO_PI))
    commands = f"""link set lo up
        address add {NAME_SERVER} dev lo
        address add {WEB_SERVER} dev lo
        address add {GATEWAY}/{MASK} dev tap0
        link set tap0 up
        route add {SUBSCRIBERS} via {CONCENTRATOR}
    """
    subprocess.run(["ip", "-batch", "-"], input=commands, text=True, check=True)
    return tap


def start(command, ready, seconds=300):
    """Starts a server and waits until it takes connections at `ready`; one that ends, or does not answer within the
    seconds given, which allow for a busy machine, ends this process with what it logged."""
    with open(f"{Path(command[0]).name}.log", "w") as log:
        server = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=log, stderr=log)
    deadline = time.monotonic() + seconds
    while server.poll() is None and time.monotonic() < deadline:
        with socket.socket() as probe:
            if probe.connect_ex(ready) == 0:
                return
        time.sleep(0.05)
    server.kill()
    sys.exit(f"{command[0]} did not take connections at {ready[0]}:{ready[1]}\n{Path(log.name).read_text()}")


def serve(boot_file, web, nginx, silent_public_name_server):
    """The first process of the namespaces: the servers end with it."""
    os.environ["PATH"] += ":/usr/sbin"
    tap = open_tap()
    dnsmasq = ["dnsmasq", "--no-daemon", "--conf-file=/dev/null", "--no-resolv", "--no-hosts", "--log-queries"]
    dnsmasq += ["--leasefile-ro", "--no-ping", f"--dhcp-range={FIRST_LEASE},{LAST_LEASE}"]
    dnsmasq += [f"--dhcp-option=option:dns-server,{GATEWAY}"]
    name_server = NAME_SERVER
    if silent_public_name_server:
        # The queries arrive, and wait in this socket for ever.
        silent = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        silent.bind((NAME_SERVER, 53))
        dnsmasq += ["--bind-interfaces", f"--listen-address={GATEWAY}"]
        name_server = GATEWAY
    dnsmasq += [f"--host-record=www.norv.test,{WEB_SERVER}", "--cname=update.norv.test,release.norv.test,www.norv.test"]
    if boot_file:
        dnsmasq += ["--enable-tftp", f"--tftp-root={Path('tftp').resolve()}", f"--dhcp-boot={boot_file}"]
    start(dnsmasq, (name_server, 53))
    if web == "python":
        start(["/usr/bin/python3", "-m", "http.server", "80", "--bind", WEB_SERVER, "--directory", "www"], (WEB_SERVER, 80))
    elif web == "busybox":
        script, config = Path("cat.cgi").resolve(), Path("httpd.conf").resolve()
        script.write_text(CAT_SCRIPT)
        script.chmod(0o755)
        config.write_text(f"*.idx:{script}\n*.zip:{script}\n")
        www = str(Path("www").resolve())
        start(["busybox", "httpd", "-f", "-p", f"{WEB_SERVER}:80", "-h", www, "-c", str(config)], (WEB_SERVER, 80))
    else:
        Path("nginx.conf").write_text(NGINX % (WEB_SERVER, nginx))
        start(["nginx", "-p", os.getcwd(), "-c", "nginx.conf", "-e", "stderr"], (WEB_SERVER, 80))

    lifeline = socket.socket(fileno=sys.stdin.fileno())
    socket.send_fds(lifeline, [b"!"], [tap])
    lifeline.recv(1)


if __name__ == "__main__":
    arguments = argparse.ArgumentParser()
    arguments.add_argument("--boot-file")
    arguments.add_argument("--web", choices=["nginx", "python", "busybox"])
    arguments.add_argument("--nginx", default="")
    arguments.add_argument("--silent-public-name-server", action="store_true")
    given = arguments.parse_args()
    serve(given.boot_file, given.web, given.nginx, given.silent_public_name_server)
