#!/usr/bin/env python3
"""The web edition in a real browser: Debian's chromium, headless, driven by
chromium-driver through python3-selenium, on a site built from a small
fixture and opened through file:// URLs.

usage: browser_test.py DORVAN-DATA FIXTURE-DATADIR
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

TOOL = DATA = SITE = None
WORK = None

WHITE, BLACK, BLUE, GREY = ("rgb(255, 255, 255)", "rgb(0, 0, 0)", "rgb(0, 0, 170)",
                            "rgb(170, 170, 170)")
# The reading theme's text, its background, headings, code and found line.
INK, PAPER, HEADING, CODE_INK, CODE, MARK = (
    "rgb(28, 28, 28)", "rgb(247, 247, 245)", "rgb(29, 79, 145)", "rgb(242, 242, 242)",
    "rgb(34, 38, 46)", "rgb(255, 230, 128)")
CLEAR = "rgba(0, 0, 0, 0)"


def browser(scripts=True):
    opts = webdriver.ChromeOptions()
    opts.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
    args = ["--headless=new", "--disable-gpu", "--disable-dev-shm-usage",
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
            "--no-first-run", "--window-size=1024,768",
            "--user-data-dir=" + tempfile.mkdtemp(prefix="profile-", dir=WORK)]
    # The sandbox refuses to start as root, and only then is it left out.
    if os.geteuid() == 0:
        args.append("--no-sandbox")
    for arg in args:
        opts.add_argument(arg)
    if not scripts:
        opts.add_experimental_option(
            "prefs", {"profile.managed_default_content_settings.javascript": 2})
    driver_path = shutil.which("chromedriver") or "/usr/bin/chromedriver"
    # Port 0: the driver takes a free port of its own.
    d = webdriver.Chrome(service=Service(driver_path, port=0), options=opts)
    d.set_page_load_timeout(60)
    return d


def url(rel):
    return "file://" + os.path.join(SITE, rel)


def colours(driver, element):
    return driver.execute_script(
        "var s = getComputedStyle(arguments[0]); return [s.color, s.backgroundColor];", element)


class WithScripts(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.d = browser()

    @classmethod
    def tearDownClass(cls):
        cls.d.quit()

    def h1(self):
        return self.d.find_element(By.TAG_NAME, "h1").text

    def arrive(self, ending):
        # A loaded machine may take its time over a page.
        WebDriverWait(self.d, 30).until(lambda d: d.current_url.endswith(ending)
                                        and d.execute_script("return document.readyState")
                                        == "complete")

    def follow(self, element, ending):
        element.click()
        self.arrive(ending)

    def test_home_subject_topic_related_and_back(self):
        d = self.d
        d.get(url("index.html"))
        subjects = [a.text for a in d.find_elements(By.CSS_SELECTOR, "ul.materias a")]
        self.assertEqual(subjects, ["Programación Estructurada", "Comandos", "Funciones", "Ayuda"])
        self.follow(d.find_element(By.LINK_TEXT, "Programación Estructurada"),
                    "/HELPCLIP/index.html")
        self.assertEqual(self.h1(), "Programación Estructurada")
        self.follow(d.find_element(By.LINK_TEXT, "Introducción"), "/HELPCLIP/introduccion.html")
        self.assertEqual(self.h1(), "Introducción")
        self.follow(d.find_element(By.CSS_SELECTOR, "section.ademas a"),
                    "/HELPCLIP/bucles-y-condiciones.html")
        self.assertEqual(self.h1(), "Bucles y condiciones")
        d.back()
        self.arrive("/HELPCLIP/introduccion.html")
        self.assertEqual(self.h1(), "Introducción")
        self.follow(d.find_element(By.CSS_SELECTOR, "a[rel=next]"),
                    "/HELPCLIP/bucles-y-condiciones.html")
        self.assertEqual(self.h1(), "Bucles y condiciones")
        self.follow(d.find_element(By.CSS_SELECTOR, "a[rel=prev]"), "/HELPCLIP/introduccion.html")
        self.assertEqual(self.h1(), "Introducción")
        self.follow(d.find_element(By.LINK_TEXT, "Índice"), "/HELPCLIP/index.html")

    def wait(self, condition, what):
        WebDriverWait(self.d, 30).until(lambda d: condition(), message=what)

    def vga(self, on):
        button = self.d.find_element(By.ID, "tema")
        if (button.get_attribute("aria-pressed") == "true") != on:
            button.click()
        self.assertEqual(button.get_attribute("aria-pressed"), "true" if on else "false")

    def test_colours_of_a_heading_and_a_code_run_in_both_themes(self):
        d = self.d
        d.get(url("HELPCLIP/introduccion.html"))
        heading = d.find_element(By.CSS_SELECTOR, "#l1 span")
        code = d.find_element(By.CSS_SELECTOR, "#l4 span")
        text = d.find_element(By.CSS_SELECTOR, "pre.texto")
        self.assertEqual(heading.text, " INTRODUCCION ")
        self.assertTrue(code.text.startswith(' ? "Hola, mundo"'))
        self.assertIn("monospace",
                      d.execute_script("return getComputedStyle(arguments[0]).fontFamily", text))
        # The reading theme by default; the program's colours at the switch.
        self.assertEqual(colours(d, heading), [WHITE, HEADING])
        self.assertEqual(colours(d, code), [CODE_INK, CODE])
        self.assertEqual(colours(d, text), [INK, PAPER])
        self.vga(True)
        try:
            self.assertEqual(colours(d, heading), [WHITE, BLUE])
            self.assertEqual(colours(d, code), [WHITE, BLACK])
            self.assertEqual(colours(d, text), [WHITE, GREY])
        finally:
            self.vga(False)
        self.assertEqual(colours(d, text), [INK, PAPER])

    def test_the_theme_is_remembered_across_pages(self):
        d = self.d
        d.get(url("HELPCLIP/introduccion.html"))
        self.vga(True)
        try:
            for page in ("COMANDOS/use.html", "index.html", "buscar.html"):
                d.get(url(page))
                self.assertEqual(d.execute_script(
                    "return document.documentElement.getAttribute('data-tema')"), "vga")
                self.assertEqual(d.find_element(By.ID, "tema").get_attribute("aria-pressed"),
                                 "true")
            d.get(url("COMANDOS/use.html"))
            self.assertEqual(colours(d, d.find_element(By.CSS_SELECTOR, "pre.texto")),
                             [WHITE, GREY])
        finally:
            self.vga(False)
        d.get(url("HELPCLIP/introduccion.html"))
        self.assertEqual(colours(d, d.find_element(By.CSS_SELECTOR, "pre.texto")), [INK, PAPER])
        self.assertEqual(d.execute_script("return localStorage.getItem('dorvan-tema')"),
                         "lectura")

    def test_dark_reading_theme_follows_the_system(self):
        d = self.d
        d.execute_cdp_cmd("Emulation.setEmulatedMedia", {
            "features": [{"name": "prefers-color-scheme", "value": "dark"}]})
        try:
            d.get(url("HELPCLIP/introduccion.html"))
            self.assertEqual(colours(d, d.find_element(By.CSS_SELECTOR, "pre.texto")),
                             ["rgb(232, 232, 232)", "rgb(30, 33, 39)"])
            self.assertEqual(colours(d, d.find_element(By.CSS_SELECTOR, "#l1 span")),
                             [WHITE, HEADING])
            # The VGA theme is the program's whatever the system prefers.
            self.vga(True)
            try:
                self.assertEqual(colours(d, d.find_element(By.CSS_SELECTOR, "pre.texto")),
                                 [WHITE, GREY])
            finally:
                self.vga(False)
        finally:
            d.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": []})

    def test_names_in_a_lesson_link_to_their_entries(self):
        d = self.d
        d.get(url("HELPCLIP/enlaces.html"))
        links = [(a.text, a.get_attribute("href").split("/html/")[1])
                 for a in d.find_elements(By.CSS_SELECTOR, "pre.texto a")]
        self.assertEqual(links, [
            ("DBEDIT", "FUNCIONS/dbedit.html"), ("USE", "COMANDOS/use.html"),
            ("USE", "COMANDOS/use.html"), ("?", "COMANDOS/interrogacion.html"),
            ("Upper", "FUNCIONS/upper.html"), ("DBEDIT", "FUNCIONS/dbedit.html")])
        related = [a.get_attribute("href").split("/html/")[1]
                   for a in d.find_elements(By.CSS_SELECTOR, "section.ademas a")]
        self.assertEqual(related, ["FUNCIONS/dbedit.html", "COMANDOS/use.html",
                                   "HELPCLIP/introduccion.html"])
        self.follow(d.find_element(By.CSS_SELECTOR, "#l2 a"), "/FUNCIONS/dbedit.html")
        self.assertEqual(self.h1(), "DBEDIT() Examina registros en una ventana")

    def test_old_addresses_send_the_reader_on(self):
        d = self.d
        d.get(url("FUNCIONS/dbedit-examina-registros-en-una-ventana.html#l3"))
        self.arrive("/FUNCIONS/dbedit.html#l3")
        self.assertEqual(self.h1(), "DBEDIT() Examina registros en una ventana")
        self.assertEqual(colours(d, d.find_element(By.ID, "l3")), [INK, MARK])
        d.get(url("COMANDOS/tema.html"))
        self.arrive("/COMANDOS/interrogacion.html")
        self.assertEqual(self.h1(), "?")

    def test_copy_button_copies_the_example_exactly(self):
        d = self.d
        d.get(url("HELPCLIP/enlaces.html"))
        # A stand-in for the clipboard, which a headless browser keeps to itself.
        d.execute_script("""
            window.copied = [];
            Object.defineProperty(navigator, 'clipboard', {configurable: true, value: {
                writeText: function (t) { window.copied.push(t); return Promise.resolve(); }}});
        """)
        buttons = d.find_elements(By.CSS_SELECTOR, "button.copiar")
        self.assertEqual(len(buttons), 1)
        buttons[0].click()
        self.wait(lambda: d.execute_script("return window.copied.length") == 1, "nothing copied")
        self.assertEqual(d.execute_script("return window.copied[0]"),
                         'USE clientes\nUse := 1\nSET\n? "USE y DBEDIT() en una cadena"\n'
                         'x := o:Eval() + Upper(cNombre)')
        self.wait(lambda: buttons[0].text == "Copiado", "the button did not say so")
        # The button stands beside its example, not over the text before it.
        top = d.execute_script("return arguments[0].getBoundingClientRect().top", buttons[0])
        block = d.execute_script(
            "return document.querySelector('.ejemplo').getBoundingClientRect().top")
        self.assertLess(abs(top - block), 24)

    def test_search_box_on_a_topic(self):
        d = self.d
        d.get(url("COMANDOS/use.html"))
        d.find_element(By.ID, "caja").send_keys("linea compartida", Keys.ENTER)
        self.arrive("/buscar.html?q=linea+compartida")
        self.wait(lambda: len(self.results()) == 2, "no results")
        self.assertEqual([r[0] for r in self.results()],
                         ["HELPCLIP/introduccion.html#l5", "COMANDOS/use.html#l3"])

    def test_the_subjects_index_beside_a_topic(self):
        d = self.d
        d.set_window_size(1400, 900)
        try:
            d.get(url("HELPCLIP/bucles-y-condiciones.html"))
            side = d.find_element(By.ID, "lateral")
            self.assertEqual(side.get_attribute("open"), "true")
            items = [(a.text, a.get_attribute("aria-current"))
                     for a in side.find_elements(By.TAG_NAME, "a")]
            self.assertEqual(items, [("Introducción", None), ("Bucles y condiciones", "page"),
                                     ("Enlaces", None)])
            main = d.find_element(By.TAG_NAME, "main").rect
            self.assertLess(side.rect["x"] + side.rect["width"], main["x"])
        finally:
            d.set_window_size(1024, 768)
        d.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                          {"width": 360, "height": 740, "deviceScaleFactor": 1, "mobile": True})
        try:
            d.get(url("HELPCLIP/bucles-y-condiciones.html"))
            side = d.find_element(By.ID, "lateral")
            self.assertIsNone(side.get_attribute("open"))
            self.assertFalse(d.execute_script("return arguments[0].checkVisibility()",
                                              side.find_element(By.TAG_NAME, "a")))
        finally:
            d.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})

    def results(self):
        return [(li.find_element(By.TAG_NAME, "a").get_attribute("href").split("/html/")[1],
                 li.find_element(By.TAG_NAME, "code").text)
                for li in self.d.find_elements(By.CSS_SELECTOR, "#resultados li")]

    def test_search_finds_a_line_in_two_subjects(self):
        d = self.d
        d.get(url("buscar.html"))
        box = d.find_element(By.ID, "q")
        box.send_keys("linea compartida", Keys.ENTER)
        line = "Línea compartida: SET EXCLUSIVE OFF abre la base en red."
        self.assertEqual(self.results(), [("HELPCLIP/introduccion.html#l5", line),
                                          ("COMANDOS/use.html#l3", line)])
        self.assertIn("2 líneas en 2 temas", d.find_element(By.ID, "estado").text)
        self.assertTrue(d.current_url.endswith("/buscar.html?q=linea%20compartida"))
        # The hit opens its topic with the line marked as the viewer's bar.
        self.follow(d.find_elements(By.CSS_SELECTOR, "#resultados a")[1], "/COMANDOS/use.html#l3")
        self.assertEqual(self.h1(), "USE")
        self.assertEqual(colours(d, d.find_element(By.ID, "l3")), [INK, MARK])
        # Other lines keep the text's own colours.
        self.assertEqual(colours(d, d.find_element(By.ID, "l1")), [INK, CLEAR])
        self.vga(True)
        try:
            self.assertEqual(colours(d, d.find_element(By.ID, "l3")), [WHITE, BLACK])
            self.assertEqual(colours(d, d.find_element(By.ID, "l1")), [WHITE, CLEAR])
        finally:
            self.vga(False)

    def test_search_that_finds_nothing(self):
        d = self.d
        d.get(url("buscar.html?q=nada+de+esto"))
        self.assertEqual(d.find_element(By.ID, "q").get_attribute("value"), "nada de esto")
        self.assertEqual(self.results(), [])
        self.assertIn("no existe", d.find_element(By.ID, "estado").text)

    def test_smart_case(self):
        d = self.d
        d.get(url("buscar.html"))
        cases = [
            ("línea compartida", 2), ("linea compartida", 2), ("LINEA COMPARTIDA", 0),
            ("Línea compartida", 2), ("set exclusive", 3), ("SET EXCLUSIVE", 3),
            ("Set Exclusive", 0), ("señal", 1), ("senal", 1), ("SEÑAL", 0),
            ("año nuevo", 1), ("Año nuevo", 1), ("AÑO", 0), ("^9", 0), ("INTRODUCCION", 1),
            ("", 0),
        ]
        for text, hits in cases:
            with self.subTest(text=text):
                found = d.execute_script("return dorvanSearch(arguments[0]).length", text)
                self.assertEqual(found, hits)

    def test_type_ahead_filter(self):
        d = self.d
        d.get(url("COMANDOS/index.html"))
        box = d.find_element(By.ID, "filtro")
        self.assertTrue(box.is_displayed())
        box.send_keys("exclu")
        shown = [li.text for li in d.find_elements(By.CSS_SELECTOR, "#temas li")
                 if li.is_displayed()]
        self.assertEqual(shown, ["SET EXCLUSIVE"])
        box.send_keys(Keys.ENTER)
        self.arrive("/COMANDOS/set-exclusive.html")
        self.assertEqual(self.h1(), "SET EXCLUSIVE")
        d.back()
        self.arrive("/COMANDOS/index.html")
        box = d.find_element(By.ID, "filtro")
        box.clear()
        box.send_keys("zzz")
        self.assertTrue(d.find_element(By.ID, "ninguno").is_displayed())

    def test_narrow_screen_scrolls_the_text_sideways(self):
        d = self.d
        d.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                          {"width": 360, "height": 740, "deviceScaleFactor": 1, "mobile": True})
        try:
            d.get(url("HELPCLIP/bucles-y-condiciones.html"))
            m = d.execute_script("""
                var pre = document.querySelector('pre.texto');
                var lines = Array.prototype.map.call(pre.querySelectorAll('.l'),
                    function (l) { return l.getClientRects().length; });
                return {scroll: pre.scrollWidth, client: pre.clientWidth, lines: lines,
                        page: document.documentElement.scrollWidth, view: window.innerWidth};
            """)
            self.assertGreater(m["scroll"], m["client"])
            self.assertEqual(m["lines"], [1, 1, 1])
            self.assertLessEqual(m["page"], m["view"])
        finally:
            d.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})

    def test_print_leaves_the_navigation_out(self):
        d = self.d
        d.get(url("HELPCLIP/introduccion.html"))
        d.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": "print"})
        try:
            nav = d.find_element(By.CSS_SELECTOR, "nav.pasos")
            self.assertFalse(nav.is_displayed())
            text = d.find_element(By.CSS_SELECTOR, "pre.texto")
            self.assertEqual(colours(d, text), [BLACK, WHITE])
            heading = d.find_element(By.CSS_SELECTOR, "#l1 span")
            self.assertEqual(colours(d, heading), [WHITE, HEADING])
            for hidden in ("header", "nav.lateral", "button.copiar"):
                for e in d.find_elements(By.CSS_SELECTOR, hidden):
                    self.assertFalse(e.is_displayed(), hidden)
        finally:
            d.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": ""})


class WithoutScripts(unittest.TestCase):
    def test_pages_read_without_scripts(self):
        d = browser(scripts=False)
        try:
            d.get(url("COMANDOS/index.html"))
            self.assertFalse(d.find_element(By.ID, "filtro").is_displayed())
            titles = [li.text for li in d.find_elements(By.CSS_SELECTOR, "#temas li")]
            self.assertEqual(titles, ["USE", "SET EXCLUSIVE", "?", "¿?", "#include"])
            d.find_element(By.LINK_TEXT, "USE").click()
            WebDriverWait(d, 30).until(lambda d: d.current_url.endswith("/COMANDOS/use.html"))
            self.assertEqual(d.find_element(By.CSS_SELECTOR, "#l1 span").text, " USE ")
            # The reading theme, and no switch that could not work.
            self.assertEqual(colours(d, d.find_element(By.CSS_SELECTOR, "pre.texto")),
                             [INK, PAPER])
            self.assertFalse(d.find_element(By.ID, "tema").is_displayed())
            # An old address still leads on, through the page's refresh.
            d.get(url("COMANDOS/tema.html"))
            WebDriverWait(d, 30).until(
                lambda d: d.current_url.endswith("/COMANDOS/interrogacion.html"))
            d.get(url("buscar.html"))
            self.assertIn("necesita JavaScript", d.find_element(By.TAG_NAME, "main").text)
        finally:
            d.quit()


def main():
    global TOOL, DATA, SITE, WORK
    TOOL, DATA = sys.argv[1], sys.argv[2]
    WORK = tempfile.mkdtemp(prefix="dorvan-browser-")
    try:
        SITE = os.path.join(WORK, "html")
        subprocess.run([TOOL, "html", DATA, SITE], check=True)
        prog = unittest.main(argv=[sys.argv[0], "-v"], exit=False)
        return 0 if prog.result.wasSuccessful() else 1
    finally:
        shutil.rmtree(WORK, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
