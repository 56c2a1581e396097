#!/usr/bin/env python3
"""Builds the web edition from the course sources and checks every page:
tidy (HTML5) reports nothing, the page is in Spanish, every link and script
stays inside the site and finds its file and anchor, ids are unique.

usage: validate_site.py DORVAN-DATA DATADIR
"""
import html.parser
import os
import posixpath
import subprocess
import sys
import tempfile
import urllib.parse


class Page(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.links, self.ids, self.lang = [], [], None

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if tag == "html":
            self.lang = a.get("lang")
        if "id" in a:
            self.ids.append(a["id"])
        for name in ("href", "src", "action"):
            if name in a:
                self.links.append(a[name])


def parse(path):
    p = Page()
    with open(path, encoding="utf-8") as f:
        p.feed(f.read())
    return p


def check_site(site):
    problems = []
    pages = {}
    for root, _, files in os.walk(site):
        for name in files:
            if name.endswith(".html"):
                rel = os.path.relpath(os.path.join(root, name), site).replace(os.sep, "/")
                pages[rel] = parse(os.path.join(site, rel))
    if not pages:
        return ["no pages"]
    for rel in sorted(pages):
        out = subprocess.run(["tidy", "-q", "-e", "--show-warnings", "yes",
                              os.path.join(site, rel)],
                             capture_output=True, text=True)
        report = (out.stdout + out.stderr).strip()
        if out.returncode != 0 or report:
            problems.append(f"{rel}: tidy: {report or out.returncode}")
        page = pages[rel]
        if page.lang != "es":
            problems.append(f"{rel}: lang is {page.lang!r}")
        if len(set(page.ids)) != len(page.ids):
            problems.append(f"{rel}: an id used twice")
        for link in page.links:
            url = urllib.parse.urlsplit(link)
            if url.scheme or url.netloc or url.path.startswith("/"):
                problems.append(f"{rel}: leaves the site: {link}")
                continue
            target = posixpath.normpath(posixpath.join(posixpath.dirname(rel), url.path)) \
                if url.path else rel
            if target.startswith(".."):
                problems.append(f"{rel}: leaves the site: {link}")
            elif not os.path.isfile(os.path.join(site, target)):
                problems.append(f"{rel}: no such file: {link}")
            elif url.fragment and url.fragment not in pages[target].ids:
                problems.append(f"{rel}: no such anchor: {link}")
    return problems


def main():
    tool, data = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory(prefix="dorvan-site-") as tmp:
        site = os.path.join(tmp, "html")
        subprocess.run([tool, "html", data, site], check=True)
        # The validator itself must see a broken page.
        with open(os.path.join(tmp, "broken.html"), "w", encoding="utf-8") as f:
            f.write("<!DOCTYPE html>\n<html><head><title>x</title></head>"
                    "<body><p><a href=\"http://x/\">x</a><div></p></body></html>\n")
        os.makedirs(os.path.join(tmp, "bad"))
        os.replace(os.path.join(tmp, "broken.html"), os.path.join(tmp, "bad", "broken.html"))
        if len(check_site(os.path.join(tmp, "bad"))) < 3:
            print("the checks did not see a broken page")
            return 1
        problems = check_site(site)
        for p in problems:
            print(p)
        count = sum(n.endswith(".html") for _, _, f in os.walk(site) for n in f)
        print(f"{count} pages checked, {len(problems)} problems")
        return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
