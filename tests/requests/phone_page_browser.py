#!/usr/bin/env python3
"""The request page in a real browser, as a singer's phone uses it.

A gshost with a small library takes requests on loopback; headless Chromium at a phone's
size loads the page, searches as a singer types, picks a version, gives a name that looks
like markup and a key, and sends. The request must show on the page as text, appear in
`gshost --status` as waiting, and, once the host approves it with the PIN, reach the
singer's queue and show on the phone as in the rotation. A screenshot of the page is kept.

usage: phone_page_browser.py --gshost PATH --gstool PATH --demo DIR --shots DIR
"""

import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.request

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.common.exceptions import StaleElementReferenceException, TimeoutException
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

SINGER = "<script>alert(1)</script> Ana"


def status(gshost, env):
    result = subprocess.run([gshost, "--status"], env=env, capture_output=True, text=True,
                            timeout=10)
    if result.returncode != 0:
        return None
    return json.loads(result.stdout)


def make_library(gstool, demo, work, env):
    songs = os.path.join(work, "songs")
    os.makedirs(songs)
    for name in ("SC8123-05 - Abba - Waterloo", "PHM1201 - Abba - Waterloo",
                 "SC8001-01 - Queen - Bohemian Rhapsody"):
        shutil.copy(os.path.join(demo, "demo.cdg"), os.path.join(songs, name + ".cdg"))
        shutil.copy(os.path.join(demo, "demo.wav"), os.path.join(songs, name + ".wav"))
    for verb in (["add", songs], ["scan"]):
        subprocess.run([gstool, "library", *verb], env=env, check=True,
                       stdout=subprocess.DEVNULL)


def host_pin(settings):
    with open(os.path.join(settings, "Glowsmith", "host.ini"), encoding="utf-8") as ini:
        for line in ini:
            if line.startswith("pin="):
                return line.strip().split("=", 1)[1]
    raise AssertionError("the host's PIN is not in host.ini")


def shown_songs(browser):
    """The songs listed, each with its version buttons; None while the list is redrawn."""
    try:
        return [(song.find_element(By.CSS_SELECTOR, ".title").text,
                 sorted(b.text for b in song.find_elements(By.CSS_SELECTOR, ".versions button")))
                for song in browser.find_elements(By.CSS_SELECTOR, "#results .song")]
    except StaleElementReferenceException:
        return None


def choose_version(browser, version):
    """Clicks the version's button; true once the request form is open."""
    try:
        for button in browser.find_elements(By.CSS_SELECTOR, "#results .versions button"):
            if button.text == version:
                button.click()
        return browser.find_element(By.ID, "form").is_displayed()
    except StaleElementReferenceException:
        return False


def phone_browser():
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu",
                     "--disable-dev-shm-usage", "--no-first-run"):
        options.add_argument(argument)
    options.add_experimental_option("mobileEmulation", {
        "deviceMetrics": {"width": 390, "height": 844, "pixelRatio": 2},
        "userAgent": "Mozilla/5.0 (Linux; Android 14) Mobile",
    })
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)


def main():
    parser = argparse.ArgumentParser()
    for name in ("--gshost", "--gstool", "--demo", "--shots"):
        parser.add_argument(name, required=True)
    args = parser.parse_args()

    work = tempfile.mkdtemp(prefix="gs-phone-")
    runtime = os.path.join(work, "runtime")
    os.makedirs(runtime, mode=0o700)
    env = dict(os.environ, APPDATA=os.path.join(work, "settings"), XDG_RUNTIME_DIR=runtime,
               QT_QPA_PLATFORM="offscreen", SDL_AUDIODRIVER="dummy")
    host = None
    browser = None
    try:
        make_library(args.gstool, args.demo, work, env)
        host = subprocess.Popen([args.gshost, "--requests", "127.0.0.1:0"], env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        state = None
        for _ in range(100):
            state = status(args.gshost, env)
            if state is not None or host.poll() is not None:
                break
            time.sleep(0.1)
        assert state is not None, "gshost did not answer --status"
        page = state["requests"]["page"]
        assert page and page.startswith("http://127.0.0.1:"), page

        browser = phone_browser()
        wait = WebDriverWait(browser, 10)
        browser.get(page)
        search = browser.find_element(By.ID, "search")
        for letter in "abba wat":
            search.send_keys(letter)
            time.sleep(0.05)
        # A slow machine may let a search for the first letters through before the last
        # one: the list is drawn again as each answer comes, so it is read until it settles.
        expected = [("Waterloo", ["PHM1201", "SC8123"])]
        try:
            wait.until(lambda b: shown_songs(b) == expected)
        except TimeoutException:
            raise AssertionError(f"results: {shown_songs(browser)}, not {expected}")
        wait.until(lambda b: choose_version(b, "SC8123"))
        browser.find_element(By.ID, "singer").send_keys(SINGER)
        browser.find_element(By.CSS_SELECTOR, "#key option[value='-2']").click()
        browser.find_element(By.ID, "send").click()
        wait.until(lambda b: b.find_elements(By.CSS_SELECTOR, "#requests .request"))
        # (The list of requests is drawn again every 5 s: read through its lasting parent.)
        row = browser.find_element(By.ID, "requests")
        # The name is shown as the singer wrote it: text, not markup that ran.
        assert SINGER in row.text, row.text
        assert "Waiting for the host" in row.text, row.text
        assert not browser.find_elements(By.CSS_SELECTOR, "#requests script")
        assert "Waterloo" in row.text, row.text
        os.makedirs(args.shots, exist_ok=True)
        browser.save_screenshot(os.path.join(args.shots, "phone-page.png"))

        pending = status(args.gshost, env)["requests"]["pending"]
        assert len(pending) == 1, pending
        request = pending[0]
        assert (request["singer"], request["title"], request["version"], request["key"],
                request["state"]) == (SINGER, "Waterloo", "SC8123", -2, "waiting"), request

        # The host approves with the PIN; the singer joins the rotation with the song.
        approve = urllib.request.Request(
            page + "api/requests/" + request["id"] + "/approve", data=b"", method="POST",
            headers={"X-Host-Pin": host_pin(env["APPDATA"])})
        with urllib.request.urlopen(approve, timeout=10) as reply:
            assert reply.status == 200
        for _ in range(50):
            state = status(args.gshost, env)
            if state["singers"]:
                break
            time.sleep(0.1)
        assert [s["name"] for s in state["singers"]] == [SINGER], state["singers"]
        queue = state["singers"][0]["queue"]
        assert [(song["title"], song["key"]) for song in queue] == [("Waterloo", -2)], queue
        assert state["requests"]["pending"] == [], state["requests"]
        # The phone polls every 5 s and then shows the request in the rotation.
        WebDriverWait(browser, 12).until(
            lambda b: "In the rotation" in b.find_element(By.ID, "requests").text)
        browser.save_screenshot(os.path.join(args.shots, "phone-page-queued.png"))
        print("phone page: searched, requested, approved and followed into the rotation")
        return 0
    finally:
        if browser is not None:
            browser.quit()
        if host is not None:
            host.terminate()
            try:
                host.wait(timeout=10)
            except subprocess.TimeoutExpired:
                host.kill()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
