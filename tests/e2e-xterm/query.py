"""Asks the terminal for palette entries 3, 7, 12 and 15 (OSC 4) and for
the state of private mode 1036 (DECRQM), and prints the answers."""
import os
import re
import select
import sys
import termios
import tty

fd = os.open("/dev/tty", os.O_RDWR)
saved = termios.tcgetattr(fd)
tty.setraw(fd)
answer = b""
try:
    os.write(fd, b"".join(b"\x1b]4;%d;?\x1b\\" % n for n in (3, 7, 12, 15)) + b"\x1b[?1036$p\x1b[c")
    while not re.search(rb"\x1b\[\?[0-9;]*c", answer):
        ready, _, _ = select.select([fd], [], [], 3)
        if not ready:
            break
        answer += os.read(fd, 1024)
finally:
    termios.tcsetattr(fd, termios.TCSADRAIN, saved)
for n, rgb in re.findall(rb"\x1b\]4;(\d+);(rgb:[0-9a-fA-F/]+)", answer):
    print("color%s=%s" % (n.decode(), rgb.decode()))
for mode, state in re.findall(rb"\x1b\[\?(\d+);(\d)\$y", answer):
    print("mode%s=%s" % (mode.decode(), state.decode()))
