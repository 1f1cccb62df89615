"""Fetches the libraries' sources from the Debian mirrors that this system uses, without root.

usage: fetch_sources.py CACHE PACKAGE...

Each package ends up unpacked, with Debian's patches, in CACHE/PACKAGE. One that is already there is left alone.
"""

import fcntl
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

RELEASE = "bookworm"


def private_apt(folder):
    """Returns an apt-get command that knows the source packages of the configured repositories."""
    for name in ("parts", "lists/partial", "cache/archives/partial"):
        (folder / name).mkdir(parents=True)
    query = ["apt-get", "indextargets", "--no-release-info", "--format", "deb-src $(REPO_URI) $(RELEASE) $(COMPONENT)"]
    lines = subprocess.check_output([*query, "Identifier: Packages"], text=True).splitlines()
    (folder / "sources.list").write_text("".join(f"{line}\n" for line in sorted(set(lines)) if RELEASE in line))
    places = {"Etc::SourceList": "sources.list", "Etc::SourceParts": "parts", "State::Lists": "lists", "Cache": "cache"}
    apt = ["apt-get", *(f"-oDir::{key}={folder / name}" for key, name in places.items())]
    subprocess.run([*apt, "-qq", "update"], check=False)
    return apt


def unpack(folder):
    tree = folder / "tree"
    if description := next(folder.glob("*.dsc"), None):
        subprocess.run(["dpkg-source", "-x", description, tree], check=True, capture_output=True)
    else:
        tree.mkdir()
        archive = next(path for path in folder.glob("*.orig.tar.*") if path.suffix != ".asc")
        subprocess.run(["tar", "-xf", archive, "-C", tree, "--strip-components=1"], check=True)
    return tree


def fetch(apt, cache, package):
    # A mirror may list files that it does not serve, so there are fallbacks; the last two lack Debian's patches.
    pinned = f"{package}/{RELEASE}"
    for request in ([package], [pinned], ["--tar-only", package], ["--tar-only", pinned]):
        with tempfile.TemporaryDirectory(dir=cache) as folder:
            command = [*apt, "source", "--download-only", "--only-source", *request]
            download = subprocess.run(command, cwd=folder, capture_output=True, text=True, check=False)
            if download.returncode == 0:
                shutil.move(unpack(Path(folder)), cache / package)
                print(f"-- Source of {package}: apt-get source {' '.join(request)}")
                return
    sys.exit(f"cannot fetch the source of {package}:\n{download.stderr}")


def main(cache, *packages):
    cache = Path(cache)
    cache.mkdir(parents=True, exist_ok=True)
    with open(cache / "lock", "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        if missing := [package for package in packages if not (cache / package).is_dir()]:
            with tempfile.TemporaryDirectory(dir=cache) as folder, ThreadPoolExecutor() as pool:
                apt = private_apt(Path(folder))
                list(pool.map(lambda package: fetch(apt, cache, package), missing))


if __name__ == "__main__":
    main(*sys.argv[1:])
