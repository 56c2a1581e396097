#!/usr/bin/env python3
"""Bytes and CPU per Down and Up in the topic viewer against `less` on the
same text, each in its own pseudo-terminal of 80 x 25 with
TERM=xterm-256color, in one run.

The topic is the longest page of the structured programming course
(HELPCLIP), opened from its index. Each key is sent once what the last one caused has been written
(the output has been quiet for 0.15 s), and its bytes are what came between.
CPU per key is the process's own time on the processor (/proc/PID/schedstat,
in nanoseconds) over ROUNDS passes of 30 Downs and 30 Ups. The time over a
9600-baud link is the bytes of the 30 Downs at 960 bytes a second (8 data
bits, start and stop bit), the link being what limits it.

Usage: keys.py BUILD_DIR [ROUNDS]; DORVAN_BIN another binary.
"""
import fcntl
import os
import pty
import select
import struct
import subprocess
import sys
import tempfile
import termios
import time

KEYS = 30


def spawn(argv, cwd):
    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(cwd)
        os.environ["TERM"] = "xterm-256color"
        os.environ["LC_ALL"] = "C.UTF-8"
        os.environ.pop("COLORTERM", None)
        os.execv(argv[0], argv)
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    return pid, fd


def drain(fd, quiet=0.15, until=None, limit=10.0):
    buf = b""
    end = time.time() + limit
    while time.time() < end:
        r, _, _ = select.select([fd], [], [], quiet)
        if not r:
            if until is None or until in buf:
                break
            continue
        try:
            buf += os.read(fd, 65536)
        except OSError:
            break
    return buf


def cpu_ns(pid):
    with open(f"/proc/{pid}/schedstat") as f:
        return int(f.read().split()[0])


def run(argv, cwd, opening, down, up, rounds):
    pid, fd = spawn(argv, cwd)
    try:
        opening(fd)
        sizes = {"Down": [], "Up": []}
        cpu = {"Down": 0, "Up": 0}
        for _ in range(rounds):
            for key, name in ((down, "Down"), (up, "Up")):
                for _ in range(KEYS):
                    c0 = cpu_ns(pid)
                    os.write(fd, key)
                    sizes[name].append(len(drain(fd)))
                    cpu[name] += cpu_ns(pid) - c0
        return sizes, cpu
    finally:
        os.kill(pid, 9)
        os.waitpid(pid, 0)
        os.close(fd)


def main():
    build = os.path.abspath(sys.argv[1])
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    data = os.path.join(build, "data")
    dorvan = os.environ.get("DORVAN_BIN", os.path.join(build, "dorvan"))
    def text(title):
        r = subprocess.run([dorvan, "--tema", title, "--tabla", "HELPCLIP"], cwd=data,
                           capture_output=True)
        return r.stdout if r.returncode == 0 else b""

    titles = subprocess.run([dorvan, "--temas", "--tabla", "HELPCLIP"], cwd=data,
                            capture_output=True, text=True, check=True).stdout.splitlines()
    titles = [t.split(": ", 1)[-1] for t in titles]
    # The longest page, and its place in the index (the order of --temas).
    place, longest = max(enumerate(text(t) for t in titles), key=lambda e: e[1].count(b"\n"))
    lines = longest.count(b"\n")
    print(f"topic: {titles[place]} ({lines} lines)")
    with tempfile.TemporaryDirectory(prefix="dorvan-bench-keys-") as tmp:
        topic = os.path.join(tmp, "topic.txt")
        with open(topic, "wb") as f:
            f.write(longest)

        def open_topic(fd):
            drain(fd, until=b"CLIPPER 5.2")
            os.write(fd, b"\x1bl")
            drain(fd)
            os.write(fd, b"1")
            drain(fd, until=b"Indice")
            for _ in range(place):
                os.write(fd, b"\x1b[B")
                drain(fd, 0.02)
            os.write(fd, b"\r")
            shown = drain(fd, 0.5)
            if titles[place].encode() not in shown:
                sys.exit(f"the viewer did not open {titles[place]}")

        def open_less(fd):
            drain(fd, 0.5)

        ours = run([dorvan], data, open_topic, b"\x1b[B", b"\x1b[A", rounds)
        # less reads j and k as a line down and up.
        theirs = run(["/usr/bin/less", topic], data, open_less, b"j", b"k", rounds)
    print(f"{'key':6} {'dorvan bytes':>12} {'less bytes':>10} {'ratio':>6} "
          f"{'dorvan us':>9} {'less us':>8} {'ratio':>6}")
    for name in ("Down", "Up"):
        a = sum(ours[0][name]) / len(ours[0][name])
        b = sum(theirs[0][name]) / len(theirs[0][name])
        ca = ours[1][name] / len(ours[0][name]) / 1000
        cb = theirs[1][name] / len(theirs[0][name]) / 1000
        print(f"{name:6} {a:12.1f} {b:10.1f} {a / b:6.2f} {ca:9.1f} {cb:8.1f} {ca / cb:6.2f}")
    a = sum(ours[0]["Down"][:KEYS]) / 960
    b = sum(theirs[0]["Down"][:KEYS]) / 960
    print(f"30 Downs over 9600 baud: dorvan {a:.2f} s, less {b:.2f} s, ratio {a / b:.2f}")


if __name__ == "__main__":
    main()
