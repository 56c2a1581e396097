#!/usr/bin/env python3
"""The docset as an offline documentation browser reads it: Info.plist, the
SQLite index searchIndex(name, type, path), and a page under Documents for
every path the index names.

usage: docset_test.py DORVAN-DATA FIXTURE-DATADIR
"""
import os
import plistlib
import sqlite3
import subprocess
import sys
import tempfile


def main():
    tool, data = sys.argv[1], sys.argv[2]
    problems = []
    with tempfile.TemporaryDirectory(prefix="dorvan-docset-") as tmp:
        subprocess.run([tool, "docset", data, tmp], check=True)
        contents = os.path.join(tmp, "DORVAN.docset", "Contents")
        with open(os.path.join(contents, "Info.plist"), "rb") as f:
            info = plistlib.load(f)
        for key, value in (("CFBundleIdentifier", "dorvan"), ("CFBundleName", "DORVAN"),
                           ("DocSetPlatformFamily", "dorvan"), ("isDashDocset", True),
                           ("dashIndexFilePath", "index.html")):
            if info.get(key) != value:
                problems.append(f"Info.plist: {key} is {info.get(key)!r}")
        documents = os.path.join(contents, "Resources", "Documents")
        if not os.path.isfile(os.path.join(documents, info.get("dashIndexFilePath", ""))):
            problems.append("the start page is missing")
        db = sqlite3.connect(os.path.join(contents, "Resources", "docSet.dsidx"))
        columns = [r[1] for r in db.execute("PRAGMA table_info(searchIndex)")]
        if columns != ["id", "name", "type", "path"]:
            problems.append(f"searchIndex columns: {columns}")
        rows = db.execute("SELECT name, type, path FROM searchIndex ORDER BY id").fetchall()
        # Every topic of the fixture, each under its kind.
        expected = {
            ("DBEDIT()", "Function", "FUNCIONS/dbedit.html"),
            ("UPPER()", "Function", "FUNCIONS/upper.html"),
            ("EVAL()", "Function", "FUNCIONS/eval.html"),
            ("USE", "Command", "COMANDOS/use.html"),
            ("SET EXCLUSIVE", "Command", "COMANDOS/set-exclusive.html"),
            ("?", "Command", "COMANDOS/interrogacion.html"),
            ("¿?", "Command", "COMANDOS/interrogacion-2.html"),
            ("#include", "Command", "COMANDOS/include.html"),
            ("Introducción", "Guide", "HELPCLIP/introduccion.html"),
            ("Bucles y condiciones", "Guide", "HELPCLIP/bucles-y-condiciones.html"),
            ("Enlaces", "Guide", "HELPCLIP/enlaces.html"),
            ("Cómo usar el programa", "Guide", "DORVAN/como-usar-el-programa.html"),
        }
        if set(rows) != expected or len(rows) != len(expected):
            problems.append(f"index rows: {sorted(set(rows) ^ expected)}")
        for name, kind, path in rows:
            page = os.path.join(documents, path.split("#")[0])
            if not os.path.isfile(page):
                problems.append(f"{name} ({kind}): no page {path}")
        pages = sum(n.endswith(".html") for _, _, f in os.walk(documents) for n in f)
        print(f"{len(rows)} entries, {pages} pages")
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
