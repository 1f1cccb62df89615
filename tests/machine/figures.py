"""Runs the functions `figure_*(machine)` of the files bench_*.py, each on a machine of its own.

usage: figures.py machine|build
"""

import importlib
import sys
import tempfile
from pathlib import Path

from machine import Machine


def report(what, measured, baseline, unit, limit):
    """One row of the table. `limit` is the highest ratio aimed for."""
    ratio = measured / baseline
    verdict = "" if ratio <= limit else "MISSED"
    print(f"{what:<66} {measured:12.3f} {baseline:12.3f} {unit:<6} {ratio:8.3f} {limit:8.3f} {verdict}", flush=True)


def main(group):
    for path in sorted(Path(__file__).parent.glob("bench_*.py")):
        if (path.stem == "bench_build") != (group == "build"):
            continue
        for name, measure in vars(importlib.import_module(path.stem)).items():
            if name.startswith("figure_"):
                with tempfile.TemporaryDirectory() as folder:
                    machine = Machine(Path(folder))
                    try:
                        measure(machine)
                    finally:
                        machine.power_off()


if __name__ == "__main__":
    main(sys.argv[1])
