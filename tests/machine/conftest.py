import pytest

from machine import Machine, slowdown


def pytest_report_header():
    return f"time limits stretched {slowdown.factor:.1f} times for this machine's load"


@pytest.fixture
def machine(tmp_path):
    made = Machine(tmp_path)
    yield made
    made.power_off()
