import os
import shutil
import subprocess
import time

from figures import report
from machine import ROOT


def figure_build_times(machine):
    """Builds a copy of the tree without the compiler cache. The baselines are the times aimed for on 8 cores."""
    tree = shutil.copytree(ROOT, machine.folder / "tree", ignore=shutil.ignore_patterns("build", ".git"))

    def seconds_for(command):
        start = time.monotonic()
        subprocess.run(command, shell=True, cwd=tree, env=os.environ | {"CCACHE_DISABLE": "1"}, check=True, capture_output=True)
        return time.monotonic() - start

    build = "ninja -C build/firmware rom"
    report("A clean build of the ROM", seconds_for(f"cmake --preset firmware && {build}"), 180, "s", 1)
    report("A new ROM after a change to one file", seconds_for(f"touch engine/core/entry.cpp && {build}"), 15, "s", 1)
