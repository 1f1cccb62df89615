import subprocess

from PIL import Image, ImageChops

from machine import LOADER, ROOT, image


def test_the_machine_draws_the_same_pixels_as_the_host(machine):
    machine.add_usb(machine.disk({LOADER: image("kit_scene_app")}))
    machine.power_on()
    subprocess.run([ROOT / "build/host/ui_tests", "--gtest_filter=Kit.DrawsTheScene"], check=True, capture_output=True)
    machine.wait_for_log("scene drawn")
    on_host = Image.open(ROOT / "build/host/screens/kit-scene.png")
    assert ImageChops.difference(machine.screenshot("kit-scene"), on_host).getbbox() is None
