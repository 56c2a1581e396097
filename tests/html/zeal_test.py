#!/usr/bin/env python3
"""The docset in a real offline documentation browser: Debian's Zeal on a
virtual X server, with the docset in its docsets folder, asked for a
function and then a command (the second question goes to the running
Zeal); each must open the entry's page, which Zeal names in its window's
title.

usage: zeal_test.py DORVAN-DATA FIXTURE-DATADIR
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time


def start_xvfb():
    r, w = os.pipe()
    proc = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "1280x800x24",
                             "-nolisten", "tcp", "-noreset"],
                            pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(w)
    number = b""
    with os.fdopen(r, "rb") as f:
        while not number.endswith(b"\n"):
            b = f.read(1)
            if not b:
                break
            number += b
    if not number.strip():
        proc.kill()
        raise RuntimeError("Xvfb did not start")
    return proc, ":" + number.decode().strip()


def window_titled(env, title, limit=60):
    """Waits for a window whose title begins with `title`; False at the limit."""
    deadline = time.monotonic() + limit
    while time.monotonic() < deadline:
        out = subprocess.run(["xdotool", "search", "--name", "."], env=env,
                             capture_output=True, text=True)
        for wid in out.stdout.split():
            name = subprocess.run(["xdotool", "getwindowname", wid], env=env,
                                  capture_output=True, text=True).stdout.strip()
            if name.startswith(title):
                return True
        time.sleep(0.2)
    return False


def main():
    tool, data = sys.argv[1], sys.argv[2]
    work = tempfile.mkdtemp(prefix="dorvan-zeal-")
    xvfb = zeal = None
    try:
        home = os.path.join(work, "home")
        docsets = os.path.join(home, ".local", "share", "Zeal", "Zeal", "docsets")
        os.makedirs(docsets)
        subprocess.run([tool, "docset", data, docsets], check=True)
        xvfb, display = start_xvfb()
        # TMPDIR too: Zeal's single-instance socket lives there.
        env = dict(os.environ, HOME=home, DISPLAY=display, XDG_RUNTIME_DIR=work, TMPDIR=work,
                   XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   XDG_DATA_HOME=os.path.join(home, ".local", "share"),
                   XDG_CACHE_HOME=os.path.join(home, ".cache"))
        # Zeal's web view is chromium's, whose sandbox refuses root.
        if os.geteuid() == 0:
            env["QTWEBENGINE_DISABLE_SANDBOX"] = "1"
        zeal = subprocess.Popen(["zeal", "DBEDIT"], env=env, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        problems = []
        want = "DBEDIT() Examina registros en una ventana - Funciones - DORVAN"
        if not window_titled(env, want):
            problems.append(f"Zeal did not open {want!r}")
        else:
            subprocess.run(["zeal", "SET EXCLUSIVE"], env=env, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, timeout=60)
            want = "SET EXCLUSIVE - Comandos - DORVAN"
            if not window_titled(env, want):
                problems.append(f"Zeal did not open {want!r}")
        # Ctrl+Q lets Zeal end as it would for a reader, releasing its
        # single-instance memory; a signal would leave that behind.
        wids = subprocess.run(["xdotool", "search", "--pid", str(zeal.pid), "--name", "Zeal"],
                              env=env, capture_output=True, text=True).stdout.split()
        for wid in wids[-1:]:
            subprocess.run(["xdotool", "windowfocus", "--sync", wid, "key", "--clearmodifiers",
                            "ctrl+q"], env=env, capture_output=True, timeout=30)
        try:
            zeal.wait(timeout=20)
        except subprocess.TimeoutExpired:
            problems.append("Zeal did not end at Ctrl+Q")
        for p in problems:
            print(p)
        if not problems:
            print("Zeal opened both entries")
        return 1 if problems else 0
    finally:
        # Asked to end, each removes its socket and lock files.
        for proc in (zeal, xvfb):
            if proc:
                proc.terminate()
                try:
                    proc.wait(timeout=20)
                except subprocess.TimeoutExpired:
                    proc.kill()
                    proc.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
