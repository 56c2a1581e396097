"""Runs one end-to-end check of the window display on a virtual X server of
its own: starts the program (or the demo screen), sends it keys and clicks
with xdotool, and reads pixels back from the window with xwd.

Usage: run.py CHECK --demo BIN --close BIN --dorvan BIN --data DIR --pictures DIR
"""
import argparse
import gzip
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xwd  # noqa: E402

CELL_W, CELL_H = 9, 16
VGA = [0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
       0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF]
FONT = "/usr/share/consolefonts/default8x16.psf.gz"
HALF_BLINK = 16 / 60


class Failure(Exception):
    pass


def check(cond, what):
    if not cond:
        raise Failure(what)


SERVERS = []
APPS = []  # every program started, ended before its server goes


class XServer:
    """Xvfb on a display number it picks itself, so parallel runs never meet."""

    def __init__(self, width, height):
        SERVERS.append(self)
        r, w = os.pipe()
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(w), "-screen", "0", f"{width}x{height}x24",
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
        check(number.strip(), "Xvfb did not start")
        self.display = ":" + number.decode().strip()

    def env(self, extra=None):
        e = dict(os.environ)
        e.pop("WAYLAND_DISPLAY", None)
        e["DISPLAY"] = self.display
        e.setdefault("SDL_AUDIODRIVER", "dummy")
        if extra:
            e.update(extra)
        return e

    def stop(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            self.proc.wait()


class App:
    """A program in the window display, its standard output read as it comes."""

    def __init__(self, x, argv, cwd=None, env=None):
        self.x = x
        self.lines = []
        self.proc = subprocess.Popen(argv, cwd=cwd, env=x.env(env), stdin=subprocess.DEVNULL,
                                     stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        APPS.append(self)
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()
        self.window = self._find_window()

    def _read(self):
        for line in self.proc.stdout:
            self.lines.append(line.strip())

    def _find_window(self):
        for _ in range(200):
            if self.proc.poll() is not None:
                raise Failure(f"the program ended at start: {self.proc.stderr.read()}")
            # By its class too: a title in UTF-8 (the program's locale) is
            # not matched by xdotool's name search.
            out = []
            for how, what in (("--name", "^DORVAN$"), ("--class", "^dorvan$")):
                out = out or subprocess.run(["xdotool", "search", how, what], env=self.x.env(),
                                            capture_output=True, text=True).stdout.split()
            if out:
                wid = out[0]
                # Mapped and drawn: the window has its size.
                info = subprocess.run(["xwininfo", "-id", wid], env=self.x.env(),
                                      capture_output=True, text=True).stdout
                if "IsViewable" in info:
                    return wid
            time.sleep(0.05)
        raise Failure("no window appeared")

    def xdo(self, *args):
        subprocess.run(["xdotool", *args], env=self.x.env(), check=True, timeout=10)

    def focus(self):
        self.xdo("windowfocus", "--sync", self.window)

    def key(self, *keys):
        self.focus()
        for k in keys:
            self.xdo("key", "--clearmodifiers", k)

    def click(self, row, col, scale=1):
        self.xdo("mousemove", "--sync", "--window", self.window,
                 str((col * CELL_W + 4) * scale), str((row * CELL_H + 8) * scale))
        self.xdo("click", "1")

    def shot(self):
        data = subprocess.run(["xwd", "-silent", "-id", self.window], env=self.x.env(),
                              capture_output=True, check=True).stdout
        return xwd.read_xwd(data)

    def wait_line(self, want, timeout=10):
        end = time.time() + timeout
        while time.time() < end:
            if want in self.lines:
                return
            time.sleep(0.02)
        raise Failure(f"the program never said {want!r}; it said {self.lines}")

    def wait_shot(self, pred, what, timeout=10):
        end = time.time() + timeout
        while time.time() < end:
            im = self.shot()
            if pred(im):
                return im
            time.sleep(0.05)
        raise Failure(f"timed out waiting for {what}")

    def wait_still(self, timeout=10):
        """The window's picture once two captures in a row agree: drawn and waiting."""
        end = time.time() + timeout
        last = self.shot()
        while time.time() < end:
            im = self.shot()
            if im.rows == last.rows:
                return im
            last = im
        raise Failure("the window never stood still")

    def wait_exit(self, timeout=10):
        try:
            return self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            raise Failure("the program did not end")

    def kill(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()


def cell_lines(im, row, col, fg, scale=1, x0=0, y0=0):
    """A cell's scan lines as nine characters: '#' for fg, '.' for others."""
    out = []
    for y in range(CELL_H):
        s = ""
        for x in range(CELL_W):
            px = im.pixel(x0 + (col * CELL_W + x) * scale, y0 + (row * CELL_H + y) * scale)
            s += "#" if px == fg else "."
        out.append(s)
    return out


def font_glyph(code):
    """The console font's glyph of a code page 437 code, read on our own."""
    d = gzip.open(FONT).read()
    check(d[:2] == b"\x36\x04" and d[3] == 16, "the font is not an 8x16 PSF1")
    count = 512 if d[2] & 1 else 256
    table = d[4 + count * 16:]
    want = ord(bytes([code]).decode("cp437"))
    glyph, seq = 0, False
    for i in range(0, len(table) - 1, 2):
        v = struct.unpack("<H", table[i:i + 2])[0]
        if v == 0xFFFF:
            glyph += 1
            seq = False
        elif v == 0xFFFE:
            seq = True
        elif not seq and v == want:
            return d[4 + glyph * 16: 4 + glyph * 16 + 16]
    raise Failure(f"the font has no glyph for {code}")


def expected_lines(code, bitmap):
    out = []
    for b in bitmap:
        s = "".join("#" if b & (0x80 >> x) else "." for x in range(8))
        s += s[7] if 192 <= code <= 223 else "."
        out.append(s)
    return out


# --- the checks -------------------------------------------------------------

def demo(x, args, env=None):
    app = App(x, [args.demo], env=env)
    app.wait_line("READY")
    return app


def drawn(app):
    return app.wait_shot(lambda im: im.pixel(0, 24 * CELL_H + 8) != 0, "the first frame")


def check_glyphs(args):
    x = XServer(800, 600)
    app = demo(x, args)
    try:
        im = drawn(app)
        white = 0xFFFFFF
        top = cell_lines(im, 2, 2, white)
        check(top[0] == "#########", f"204: top line {top[0]}")
        check(all(s == "........." for s in top[1:]), f"204: more than its top line: {top}")
        notch = cell_lines(im, 2, 4, white)
        check(notch[0] == "#####.###", f"201: top line {notch[0]}")
        check(all(s == ".......##" for s in notch[1:]), f"201: right edge {notch[1:]}")
        line = cell_lines(im, 2, 6, white)
        check(any(s == "#########" for s in line), f"196 not lit across nine columns: {line}")
        check(all(s[8] == s[7] for s in line), "196: ninth column differs from the eighth")
        a = cell_lines(im, 2, 8, white)
        check(all(s[8] == "." for s in a), "65: ninth column lit")
        check(any("#" in s for s in a), "65: nothing drawn")
        # Back to the video mode: the font's own glyph.
        app.key("v")
        app.wait_line("KEY 118")
        want = expected_lines(204, font_glyph(204))
        im = app.wait_shot(lambda im: cell_lines(im, 2, 2, white) == want, "the font's glyph 204")
        check(cell_lines(im, 2, 4, white) == expected_lines(201, font_glyph(201)),
              "201: the font's glyph is not back")
        app.key("r")
        app.wait_line("KEY 114")
        app.wait_shot(lambda im: cell_lines(im, 2, 2, white)[0] == "#########"
                      and cell_lines(im, 2, 2, white)[1] == ".........", "204 replaced again")
    finally:
        app.kill()
        x.stop()


def check_colours(args):
    x = XServer(800, 600)
    app = demo(x, args)
    try:
        im = drawn(app)
        # A "W+/B" cell: white on blue and nothing else.
        seen = {im.pixel(8 * CELL_W + dx, 2 * CELL_H + dy) for dx in range(CELL_W)
                for dy in range(CELL_H)}
        check(seen == {0xFFFFFF, 0x0000AA}, f"W+/B shows {sorted(hex(v) for v in seen)}")
        for c in range(16):
            got = im.pixel(c * CELL_W + 3, 6 * CELL_H + 8)
            check(got == VGA[c], f"colour {c} is {got:06X}, wanted {VGA[c]:06X}")
    finally:
        app.kill()
        x.stop()


def check_blink(args):
    x = XServer(800, 600)
    app = demo(x, args)
    try:
        drawn(app)
        # Captured as fast as they come (a busy machine makes them slow), until
        # the cell has changed five times: when each change was first seen.
        states, changes = [], []
        end = time.monotonic() + 40 * HALF_BLINK
        while len(changes) < 5 and time.monotonic() < end:
            states.append(app.shot().pixel(2 * CELL_W + 3, 4 * CELL_H + 8))
            if len(states) > 1 and states[-1] != states[-2]:
                changes.append(time.monotonic())
        check(set(states) == {0xFFFF55, 0x0000AA}, f"blinking cell shows {set(states)}")
        check(len(changes) == 5, f"only {len(changes)} changes in {40 * HALF_BLINK:.1f} s")
        # A change every half period on average, each seen up to a capture
        # late; the bound above is loose, for a machine so busy that the
        # captures (or the program's frames) come late.
        step = (changes[-1] - changes[0]) / 4
        check(0.5 * HALF_BLINK < step < 8 * HALF_BLINK,
              f"a change every {step:.3f} s, wanted {HALF_BLINK:.3f} s")
    finally:
        app.kill()
        x.stop()


def check_input(args):
    x = XServer(800, 600)
    app = demo(x, args)
    try:
        drawn(app)
        keys = [("alt+l", 294), ("F2", -1), ("ctrl+s", 19), ("shift+Tab", 271), ("Up", 5),
                ("ctrl+Right", 2), ("shift+F3", -12), ("alt+F10", -39), ("Escape", 27),
                ("a", 97), ("A", 65), ("ntilde", 164), ("BackSpace", 8)]
        for k, code in keys:
            app.key(k)
        want = [f"KEY {c}" for _, c in keys]
        end = time.time() + 10
        while time.time() < end and len(app.lines) < len(want) + 1:
            time.sleep(0.05)
        check(app.lines[1:] == want, f"keys arrived as {app.lines[1:]}, wanted {want}")
        app.click(10, 20)
        app.wait_line("CLICK 10 20")
        # The pointer: its cell's colours inverted, W+/B shown as N/GR.
        app.wait_shot(lambda im: im.pixel(20 * CELL_W + 4, 10 * CELL_H + 8) == 0xAA5500,
                      "the pointer on its cell")
        # The wheel, a notch up and one down: Up and Down.
        app.xdo("click", "4")
        app.xdo("click", "5")
        app.wait_line("KEY 24")
        # Alt+Enter is no key for the program (full screen itself: check_full_screen).
        app.key("alt+Return", "alt+Return", "b")
        app.wait_line("KEY 98")
        check(app.lines[len(want) + 1:] == ["CLICK 10 20", "KEY 5", "KEY 24", "KEY 98"],
              f"after Alt+Enter: {app.lines[len(want) + 1:]}")
    finally:
        app.kill()
        x.stop()


def check_scale(args):
    x = XServer(1600, 1000)
    app = demo(x, args)
    try:
        im = app.wait_shot(lambda im: im.width == 1440 and im.pixel(0, 24 * 32 + 16) != 0,
                           "a window at twice the size")
        check(cell_lines(im, 2, 2, 0xFFFFFF, scale=2)[0] == "#########", "204 at scale 2")
        check(im.pixel(2 * 2 * CELL_W + 3, 2 * 2 * CELL_H + 1) == 0xFFFFFF,
              "a scan line is two pixels high at scale 2")
        # Wholly on the screen, or the dump leaves out what is off it.
        app.xdo("windowmove", app.window, "0", "0")
        app.xdo("windowsize", app.window, "1600", "950")
        # Redrawn for the new size: black in the corner, the screen from its centred origin.
        im = app.wait_shot(lambda im: im.width > 1440 and im.height > 800 and
                           im.pixel(0, 0) == 0 and im.pixel(im.width // 2, 0) == 0 and
                           im.pixel((im.width - 1440) // 2, (im.height - 800) // 2) == 0x0000AA,
                           "the screen centred in a larger window")
        scale = min(im.width // 720, im.height // 400)
        x0, y0 = (im.width - 720 * scale) // 2, (im.height - 400 * scale) // 2
        check(scale == 2 and x0 > 0 and y0 > 0, f"{im.width}x{im.height}: scale {scale}")
        border = [(x0 - 1, im.height // 2), (x0 + 720 * scale, im.height // 2),
                  (im.width // 2, y0 - 1), (im.width // 2, y0 + 400 * scale), (0, 0)]
        check(all(im.pixel(*p) == 0 for p in border),
              f"not black around the screen: {[hex(im.pixel(*p)) for p in border]} at {x0},{y0}")
        check(im.pixel(x0, y0) == 0x0000AA, "the screen does not start where it is centred")
        check(cell_lines(im, 2, 2, 0xFFFFFF, scale=2, x0=x0, y0=y0)[0] == "#########",
              "204 at scale 2, centred")
    finally:
        app.kill()
        x.stop()


def check_full_screen(args):
    """Alt+Enter under a window manager (openbox) that carries out full screen."""
    x = XServer(800, 600)
    wm = subprocess.Popen(["openbox", "--config-file", "/dev/null"], env=x.env(),
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        # The window manager is up once it has named itself on the root window.
        end = time.time() + 10
        while "window id" not in subprocess.run(
                ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=x.env(),
                capture_output=True, text=True).stdout:
            if time.time() > end:
                raise Failure("openbox did not start")
            time.sleep(0.05)
        app = demo(x, args)
        drawn(app)
        app.key("alt+Return")
        im = app.wait_shot(lambda im: (im.width, im.height) == (800, 600) and
                           im.pixel(0, 0) == 0 and im.pixel(40, 100) == 0x0000AA,
                           "full screen, drawn")
        # Scale 1 on 800 x 600: the screen centred at (40, 100), black around it.
        check(all(im.pixel(*p) == 0 for p in ((39, 300), (760, 300), (400, 99), (400, 500))),
              "not black around the screen")
        check(cell_lines(im, 2, 2, 0xFFFFFF, x0=40, y0=100)[0] == "#########",
              "204 not where the centred screen has it")
        app.xdo("mousemove", "--sync", "--window", app.window, str(40 + 20 * CELL_W + 4),
                str(100 + 10 * CELL_H + 8))
        app.xdo("click", "1")
        app.wait_line("CLICK 10 20")
        app.key("alt+Return")
        app.wait_shot(lambda im: (im.width, im.height) == (720, 400), "the window again")
        app.click(11, 21)
        app.wait_line("CLICK 11 21")
        check(not any(line.startswith("KEY") for line in app.lines), f"a key: {app.lines}")
    finally:
        wm.kill()
        wm.wait()


def check_tone(args):
    x = XServer(800, 600)
    work = tempfile.mkdtemp()
    raw = os.path.join(work, "speaker.raw")
    app = demo(x, args, env={"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": raw,
                             "SDL_DISKAUDIODELAY": "0"})
    try:
        drawn(app)
        app.key("t")
        app.wait_line("KEY 116")

        # The tone has played once the speaker's file holds silence after it.
        def played():
            data = open(raw, "rb").read() if os.path.exists(raw) else b""
            samples = struct.unpack(f"<{len(data) // 2}h", data[:len(data) // 2 * 2])
            loud = [i for i, s in enumerate(samples) if s != 0]
            return bool(loud) and len(samples) - loud[-1] > 4410
        end = time.time() + 10
        while not played():
            if time.time() > end:
                raise Failure("the tone never finished playing")
            time.sleep(0.05)
        subprocess.run([args.close, app.window], env=x.env(), check=True)
        check(app.wait_exit() == 0, "closing did not end with 0")
        data = open(raw, "rb").read()
        samples = struct.unpack(f"<{len(data) // 2}h", data[:len(data) // 2 * 2])
        sound = [s for s in samples if s != 0]
        check(len(sound) > 0, "nothing was played")
        levels = set(sound)
        check(len(levels) == 2 and sum(levels) == 0, f"not a square wave: {sorted(levels)[:6]}")
        seconds = len(sound) / 44100
        rises = sum(1 for a, b in zip(sound, sound[1:]) if a < 0 < b)
        check(abs(seconds - 1.0) < 0.01, f"played {seconds:.3f} s, wanted 1 s")
        check(abs(rises - 440) <= 2, f"{rises} periods in the second, wanted 440")
    finally:
        app.kill()
        x.stop()
        shutil.rmtree(work)


def check_no_sound(args):
    x = XServer(800, 600)
    app = demo(x, args, env={"SDL_AUDIODRIVER": "nothing-here"})
    try:
        drawn(app)
        app.key("t", "a")
        app.wait_line("KEY 97")
    finally:
        app.kill()
        x.stop()


def dorvan(x, args, argv=("--ventana",), env=None):
    app = App(x, [args.dorvan, *argv], cwd=args.data, env=env)
    # The title screen is up when its blue title bar is.
    app.wait_shot(lambda im: im.pixel(3, 3) == 0x0000AA, "the title screen")
    return app


def check_close(args):
    x = XServer(800, 600)
    try:
        # Chosen by the option, by the setting, and by itself without a terminal.
        for argv, env in ((["--ventana"], None), ([], {"DORVAN_DISPLAY": "window"}), ([], None)):
            app = dorvan(x, args, argv, env)
            try:
                app.wait_still()
                subprocess.run([args.close, app.window], env=x.env(), check=True)
                check(app.wait_exit() == 0, f"exit code {app.proc.returncode} after closing")
            finally:
                app.kill()
    finally:
        x.stop()


def check_keys_click(args):
    x = XServer(800, 600)
    app = dorvan(x, args)
    try:
        before = app.wait_still()
        area = [(c * CELL_W + 4, r * CELL_H + 8) for r in range(2, 12) for c in range(10, 40)]
        # A click on " Lecciones " opens its pull-down.
        app.click(1, 14)
        app.wait_shot(lambda im: sum(im.pixel(*p) != before.pixel(*p) for p in area) > 20,
                      "the pull-down after the click")
        # Esc closes it, Esc on the bar ends the program with 0.
        app.key("Escape")
        app.wait_shot(lambda im: all(im.pixel(*p) == before.pixel(*p) for p in area),
                      "the pull-down closed")
        app.key("Escape")
        check(app.wait_exit() == 0, f"exit code {app.proc.returncode} after Esc")
    finally:
        app.kill()
        x.stop()


def check_clipboard(args):
    # Alt+C in the viewer: the window's own clipboard, read back with xclip
    # while the program runs (it serves the selection from its event loop).
    x = XServer(800, 600)
    app = dorvan(x, args)
    try:
        time.sleep(0.3)
        app.key("alt+l", "1")
        time.sleep(0.5)
        app.key("Return")
        time.sleep(0.5)
        app.key("alt+c")
        end = time.time() + 10
        text = ""
        while time.time() < end and "programar de forma estructurada" not in text.lower():
            r = subprocess.run(["xclip", "-o", "-selection", "clipboard"], env=x.env(),
                               capture_output=True, timeout=5)
            text = r.stdout.decode("utf-8", "replace")
            time.sleep(0.1)
        check("Programar de forma estructurada es escribir un programa como" in text,
              f"the clipboard holds {text[:200]!r}")
        check(text.splitlines()[0] == " Introducción a la programación estructurada",
              f"the first line copied is {text.splitlines()[:1]!r}")
    finally:
        app.kill()
        x.stop()


def check_contrast(args):
    # --contraste: the panels' grey is D7D7D7 in the window; without it, AAAAAA.
    x = XServer(800, 600)
    try:
        for argv, grey in ((("--ventana",), 0xAAAAAA), (("--ventana", "--contraste"), 0xD7D7D7)):
            app = dorvan(x, args, argv)
            try:
                time.sleep(0.3)
                app.key("alt+l", "1")
                spot = (70 * CELL_W + 2, 19 * CELL_H + 2)  # the window's grey below its panel
                app.wait_shot(lambda im: im.pixel(*spot) == grey, f"the grey {grey:06X}")
            finally:
                app.kill()
    finally:
        x.stop()


def check_no_session(args):
    env = dict(os.environ)
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"):
        env.pop(name, None)
    r = subprocess.run([args.dorvan, "--ventana"], cwd=args.data, env=env, capture_output=True,
                       text=True, stdin=subprocess.DEVNULL, timeout=20)
    check(r.returncode == 1, f"exit code {r.returncode} without a graphical session")
    lines = r.stderr.splitlines()
    check(lines == ["dorvan: no se puede abrir una ventana: no hay sesión gráfica (DISPLAY o WAYLAND_DISPLAY)"],
          f"standard error: {lines}")


def check_usage(args):
    """/? with the window chosen: the usage text goes to the terminal, no window opens."""
    x = XServer(800, 600)
    master, slave = os.openpty()
    try:
        r = subprocess.run([args.dorvan, "--ventana", "/?"], cwd=args.data, env=x.env(),
                           stdin=subprocess.DEVNULL, stdout=slave, stderr=subprocess.PIPE,
                           timeout=20)
        os.close(slave)
        out = b""
        while True:
            try:
                chunk = os.read(master, 65536)
            except OSError:
                break
            if not chunk:
                break
            out += chunk
        check(r.returncode == 0, f"exit code {r.returncode}")
        check("Instrucciones de Arranque" in out.decode("utf-8", "replace"),
              f"no usage text on the terminal: {out[:200]!r}")
        tree = subprocess.run(["xwininfo", "-root", "-tree"], env=x.env(), capture_output=True,
                              text=True).stdout
        check("dorvan" not in tree, "a window was left open")
    finally:
        os.close(master)
        x.stop()


def save(im, name, args):
    os.makedirs(args.pictures, exist_ok=True)
    xwd.write_png(im, os.path.join(args.pictures, name))


def check_pictures(args):
    x = XServer(800, 600)
    app = dorvan(x, args, env={"DORVAN_MOUSE": "0"})
    try:
        time.sleep(0.5)
        title = app.shot()
        save(title, "window-title.png", args)
        app.key("question", "2")
        # Its title " INFORMACION " on red.
        app.wait_shot(lambda im: sum(im.pixel(x, 8 * CELL_H + 2) == 0xAA0000
                                     for x in range(0, 720, 3)) > 20, "the about box")
        time.sleep(0.3)
        save(app.shot(), "window-about.png", args)
    finally:
        app.kill()
    # The first lesson as drawn and in the reading palette.
    for argv, name in ((("--ventana",), "window-lesson.png"),
                       (("--ventana", "--contraste"), "window-lesson-contraste.png")):
        app = dorvan(x, args, argv, env={"DORVAN_MOUSE": "0"})
        try:
            time.sleep(0.3)
            app.key("alt+l", "1")
            time.sleep(0.5)
            app.key("Return")
            # Its heading on blue, on the text area's first row.
            app.wait_shot(lambda im: im.pixel(9 * CELL_W + 1, 7 * CELL_H + 1) == 0x0000AA,
                          "the lesson")
            save(app.shot(), name, args)
        finally:
            app.kill()
    if shutil.which("xterm"):
        for name, keys in (("terminal-title.png", ()), ("terminal-about.png", ("question", "2"))):
            term_picture(x, args, name, keys)
    x.stop()


def term_picture(x, args, name, keys):
    """The same screens in xterm with the block characters (Unifont has them all)."""
    env = x.env({"DORVAN_GLYPHS": "unicode", "DORVAN_MOUSE": "0", "LC_ALL": "C.UTF-8",
                 "TERM": "xterm-256color", "COLORTERM": "truecolor"})
    proc = subprocess.Popen(["xterm", "-T", "DORVAN-XTERM", "-tn", "xterm-256color",
                             "-geometry", "80x25", "-fa",
                             "DejaVu Sans Mono", "-fs", "11", "-e", args.dorvan],
                            cwd=args.data, env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    try:
        wid = None
        for _ in range(200):
            out = subprocess.run(["xdotool", "search", "--name", "DORVAN-XTERM"], env=env,
                                 capture_output=True, text=True).stdout.split()
            if out:
                wid = out[0]
                break
            time.sleep(0.05)
        check(wid, "no xterm window")
        time.sleep(2.0)
        subprocess.run(["xdotool", "windowfocus", wid], env=env, check=True, timeout=10)
        for k in keys:
            subprocess.run(["xdotool", "key", k], env=env, check=True)
        time.sleep(1.0)
        data = subprocess.run(["xwd", "-silent", "-id", wid], env=env, capture_output=True,
                              check=True).stdout
        save(xwd.read_xwd(data), name, args)
    finally:
        proc.kill()
        proc.wait()


CHECKS = {
    "glyphs": check_glyphs, "colours": check_colours, "blink": check_blink,
    "input": check_input, "scale": check_scale, "full_screen": check_full_screen, "tone": check_tone,
    "no_sound": check_no_sound, "no_session": check_no_session, "usage": check_usage, "close": check_close, "keys_click": check_keys_click, "clipboard": check_clipboard, "contrast": check_contrast,
    "pictures": check_pictures,
}


def main():
    p = argparse.ArgumentParser()
    p.add_argument("check", choices=sorted(CHECKS))
    p.add_argument("--demo", required=True)
    p.add_argument("--close", required=True)
    p.add_argument("--dorvan", required=True)
    p.add_argument("--data", required=True)
    p.add_argument("--pictures", required=True)
    args = p.parse_args()
    for name in ("demo", "close", "dorvan", "data", "pictures"):
        setattr(args, name, os.path.abspath(getattr(args, name)))
    try:
        CHECKS[args.check](args)
    except Failure as e:
        print(f"FAIL [{args.check}]: {e}")
        return 1
    finally:
        for app in APPS:
            app.kill()
        for x in SERVERS:
            x.stop()
    print(f"PASS [{args.check}]")
    return 0


if __name__ == "__main__":
    sys.exit(main())
