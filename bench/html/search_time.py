#!/usr/bin/env python3
"""Times the web edition's search over every topic in headless chromium:
the first search (which also prepares the folded lines) and the median of
later ones, for a few texts; then a whole search as the page shows it.

usage: search_time.py SITEDIR LABEL
"""
import os
import shutil
import sys
import tempfile

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

MEASURE = """
var texts = arguments[0], out = {};
var t0 = performance.now();
var first = dorvanSearch(texts[0]).length;
out.first = [performance.now() - t0, first];
texts.forEach(function (t) {
  var runs = [], hits = 0;
  for (var i = 0; i < 15; i++) {
    var a = performance.now();
    hits = dorvanSearch(t).length;
    runs.push(performance.now() - a);
  }
  runs.sort(function (x, y) { return x - y; });
  out[t] = [runs[7], hits];
});
var lines = 0;
DORVAN_INDICE.x.forEach(function (x) { lines += x.split("\\n").length; });
out.topics = DORVAN_INDICE.t.length;
out.lines = lines;
return out;
"""

TEXTS = ["dbedit", "índice", "SET EXCLUSIVE", "a", "no existe en ninguna parte"]


def main():
    site, label = sys.argv[1], sys.argv[2]
    profile = tempfile.mkdtemp(prefix="dorvan-bench-profile-")
    opts = webdriver.ChromeOptions()
    opts.binary_location = shutil.which("chromium")
    for arg in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                "--user-data-dir=" + profile):
        opts.add_argument(arg)
    d = webdriver.Chrome(service=Service(shutil.which("chromedriver"), port=0), options=opts)
    try:
        d.get("file://" + os.path.join(site, "buscar.html"))
        r = d.execute_script(MEASURE, TEXTS)
        print(f"search-topics {label} {r['topics']} topics, {r['lines']} lines")
        print(f"search-first-ms {label} {r['first'][0]:.1f} ({r['first'][1]} hits, "
              f"with the folding of every line)")
        for t in TEXTS:
            print(f"search-ms {label} {r[t][0]:.2f} for {t!r} ({r[t][1]} hits)")
        # The whole round: the page's own form, results drawn.
        shown = d.execute_script("""
            var box = document.getElementById('q'); box.value = arguments[0];
            var t0 = performance.now();
            document.getElementById('buscador').requestSubmit();
            return performance.now() - t0;""", "índice")
        print(f"search-page-ms {label} {shown:.1f} for 'índice', results drawn")
    finally:
        d.quit()
        shutil.rmtree(profile, ignore_errors=True)


if __name__ == "__main__":
    main()
