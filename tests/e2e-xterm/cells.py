"""Checks cells of an xterm screenshot: cells.py SHOT ROW,COL=BG/FG ...
(FG "-" for a cell with one colour), or cells.py SHOT --text R0 R1 C0 C1
to check that a text area shows readable VGA colours. Exit 0 when all
hold; otherwise prints what each cell shows."""
import sys

from xwd_cells import Shot

VGA = {"000000", "0000AA", "00AA00", "00AAAA", "AA0000", "AA00AA", "AA5500", "AAAAAA",
       "555555", "5555FF", "55FF55", "55FFFF", "FF5555", "FF55FF", "FFFF55", "FFFFFF"}

shot = Shot(sys.argv[1])
bad = []
if sys.argv[2] == "--text":
    r0, r1, c0, c1 = map(int, sys.argv[3:7])
    white_on_grey = 0
    for r in range(r0, r1 + 1):
        for c in range(c0, c1 + 1):
            bg, fg = shot.cell(r, c)
            if bg not in VGA or (fg is not None and fg not in VGA):
                bad.append("%d,%d=%s/%s (not a VGA colour)" % (r, c, bg, fg))
            if (bg, fg) == ("AAAAAA", "FFFFFF"):
                white_on_grey += 1
    if white_on_grey < 20:
        bad.append("only %d cells of bright white text on grey" % white_on_grey)
else:
    for check in sys.argv[2:]:
        where, want = check.split("=")
        r, c = map(int, where.split(","))
        wbg, wfg = want.split("/")
        bg, fg = shot.cell(r, c)
        if bg != wbg or (fg or "-") != wfg:
            bad.append("%s shows %s/%s, wanted %s" % (where, bg, fg or "-", want))
for b in bad[:10]:
    print(b)
sys.exit(1 if bad else 0)
