"""The forms engine on the forms of the platform's own drivers."""

import re

from machine import LOADER, image

SCRIPT_GUID = "0F6B3D52-7A19-4C84-B2E7-95D1C8A4306F"
NETWORK_STACK_GUID = "D1405D16-7AFC-4695-BB12-41459D3695A2"
IPV4 = {"Configured": "1", "Local IP Address": "192.0.2.7", "Local NetMask": "255.255.255.0", "Local Gateway": "192.0.2.1"}


def run(machine, *lines):
    machine.variables.set("FormsScript", "\n".join(lines).encode() + b"\0", SCRIPT_GUID)
    machine.power_on()
    assert machine.wait_for_log(r"forms saved: (\d)")[1] == "0"
    machine.power_off()
    assert set(re.findall(r"step .*: (.*)", machine.log)) == {"Success"}
    assert "idle save: 0" in machine.log
    assert re.findall(r"idle save wrote (\w+)", machine.log) == ["SetUpdateCountVar"]
    return machine.log


def test_the_platforms_settings_are_modelled_changed_and_kept(machine):
    machine.add_usb(machine.disk({LOADER: image("platform_forms_app")}))
    machine.add_network()
    machine.variables.set_words("Timeout", 0)
    machine.variables.set("NetworkStackVar", b"\1" + bytes(7), NETWORK_STACK_GUID)

    changes = [f"{prompt}={value}" for prompt, value in IPV4.items()]
    log = run(machine, *changes, "Save Changes and Exit!", "Change Preferred Resolution for Next Boot=800x600")
    formsets = re.findall(r"formset (.*): (\d+) of (\d+) questions", log)
    assert len(formsets) >= 10
    assert [title for title, modelled, published in formsets if modelled != published] == []

    expected = IPV4 | {"Preferred Resolution at Next Boot": "800x600"}
    log = run(machine, *(f"{prompt}?" for prompt in expected))
    assert dict(re.findall(r"value (.*)=(.*)", log)) == expected
