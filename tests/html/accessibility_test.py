#!/usr/bin/env python3
"""axe-core over each kind of page of the web edition in headless chromium:
no violation of WCAG 2 A and AA (and axe's best practices) in the reading
theme, light and dark; in the VGA theme every rule but colour contrast,
since that theme keeps the program's colours on purpose.

usage: accessibility_test.py DORVAN-DATA FIXTURE-DATADIR AXE.MIN.JS
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import browser_test
from selenium.webdriver.support.ui import WebDriverWait

AXE = None
PAGES = ["index.html", "HELPCLIP/index.html", "HELPCLIP/introduccion.html",
         "HELPCLIP/enlaces.html", "FUNCIONS/dbedit.html", "COMANDOS/use.html",
         "DORVAN/como-usar-el-programa.html", "buscar.html?q=linea"]
TAGS = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "best-practice"]

RUN = """
var done = arguments[arguments.length - 1];
axe.run(document, arguments[0]).then(function (r) {
  done(r.violations.map(function (v) {
    return v.id + ": " + v.nodes.map(function (n) { return n.target.join(" "); }).join(", ");
  }));
}, function (e) { done(["axe failed: " + e]); });
"""


class Accessibility(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.d = browser_test.browser()
        cls.d.set_script_timeout(60)
        with open(AXE, encoding="utf-8") as f:
            cls.axe = f.read()

    @classmethod
    def tearDownClass(cls):
        cls.d.quit()

    def violations(self, page, theme, rules_off=()):
        d = self.d
        d.get(browser_test.url(page))
        WebDriverWait(d, 30).until(
            lambda d: d.execute_script("return document.readyState") == "complete")
        d.execute_script("localStorage.setItem('dorvan-tema', arguments[0]);"
                         "document.documentElement.toggleAttribute('data-tema', false);"
                         "if (arguments[0] === 'vga')"
                         "  document.documentElement.setAttribute('data-tema', 'vga');", theme)
        d.execute_script(self.axe)
        options = {"runOnly": {"type": "tag", "values": TAGS},
                   "rules": {r: {"enabled": False} for r in rules_off}}
        return d.execute_async_script(RUN, options)

    def test_axe_sees_a_fault(self):
        # The check itself must fail on a page that breaks a rule.
        d = self.d
        d.get(browser_test.url("index.html"))
        d.execute_script("document.documentElement.removeAttribute('lang');"
                         "var i = document.createElement('img'); i.src = 'x.png';"
                         "document.querySelector('main').appendChild(i);")
        d.execute_script(self.axe)
        found = d.execute_async_script(RUN, {"runOnly": {"type": "tag", "values": TAGS}})
        self.assertTrue(any(v.startswith("html-has-lang") for v in found), found)
        self.assertTrue(any(v.startswith("image-alt") for v in found), found)

    def test_reading_theme_light(self):
        for page in PAGES:
            with self.subTest(page=page):
                self.assertEqual(self.violations(page, "lectura"), [])

    def test_reading_theme_dark(self):
        self.d.execute_cdp_cmd("Emulation.setEmulatedMedia", {
            "features": [{"name": "prefers-color-scheme", "value": "dark"}]})
        try:
            for page in PAGES:
                with self.subTest(page=page):
                    self.assertEqual(self.violations(page, "lectura"), [])
        finally:
            self.d.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": []})

    def test_vga_theme_all_but_contrast(self):
        for page in PAGES:
            with self.subTest(page=page):
                self.assertEqual(self.violations(page, "vga", ["color-contrast"]), [])

    def test_landmarks_skip_link_and_language(self):
        d = self.d
        for page in PAGES:
            with self.subTest(page=page):
                d.get(browser_test.url(page))
                info = d.execute_script("""
                    var skip = document.querySelector('body > a.saltar');
                    return {lang: document.documentElement.lang,
                            skip: skip && skip.getAttribute('href'),
                            main: document.querySelectorAll('main#contenido').length,
                            banner: document.querySelectorAll('body > header').length,
                            info: document.querySelectorAll('body > footer').length,
                            h1: document.querySelectorAll('h1').length};""")
                self.assertEqual(info, {"lang": "es", "skip": "#contenido", "main": 1,
                                        "banner": 1, "info": 1, "h1": 1})


def main():
    global AXE
    tool, data, AXE = sys.argv[1], sys.argv[2], sys.argv[3]
    browser_test.WORK = tempfile.mkdtemp(prefix="dorvan-axe-")
    try:
        browser_test.SITE = os.path.join(browser_test.WORK, "html")
        subprocess.run([tool, "html", data, browser_test.SITE], check=True)
        prog = unittest.main(argv=[sys.argv[0], "-v"], exit=False)
        return 0 if prog.result.wasSuccessful() else 1
    finally:
        shutil.rmtree(browser_test.WORK, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
