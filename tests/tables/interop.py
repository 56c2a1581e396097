"""Independent readers and writers for the table layer's tests.

write DIR    writes DIR/PY.DBF (+ .DBT) with python3-dbf and prints its values
read-dbf F   prints the values of table F as python3-dbf reads them
read-dbfread F   the same through python3-dbfread
Values are printed one record a line, fields hex-encoded in code page 850
and separated by blanks; deleted records start with '*'.
"""
import datetime
import sys

ROWS = [
    ("Peñalara", 12.5, datetime.date(1999, 12, 31), True, "Primera línea\r\nSegunda: ñandú ¿sí? ¡no!"),
    ("", -3.25, None, False, ""),
    ("Élite Über", 0.0, datetime.date(2000, 2, 29), True, "x" * 1500 + "\r\nfin"),
    ("último", 9999.99, datetime.date(1900, 1, 1), False, "corto"),
]


def hexs(s):
    return (s or "").encode("cp850").hex() or "-"


def show(name, qty, born, ok, notes, deleted=False):
    born = born.strftime("%Y%m%d") if born else ""
    line = " ".join([hexs(name.rstrip()), "%.2f" % qty, hexs(born), "T" if ok else "F", hexs(notes)])
    print(("*" if deleted else "") + line)


def write(folder):
    import dbf
    t = dbf.Table(folder + "/PY.DBF", "NAME C(20); QTY N(8,2); BORN D; OK L; NOTES M",
                  dbf_type="db3", codepage="cp850")
    t.open(mode=dbf.READ_WRITE)
    for r in ROWS:
        t.append(r)
    dbf.delete(t[1])
    t.close()
    for i, r in enumerate(ROWS):
        show(*r, deleted=(i == 1))


def read_dbf(path):
    import dbf
    t = dbf.Table(path, codepage="cp850")
    t.open(mode=dbf.READ_ONLY)
    for r in t:
        show(r.name, r.qty or 0.0, r.born if r.born else None, bool(r.ok), r.notes,
             deleted=dbf.is_deleted(r))
    t.close()


def read_dbfread(path):
    import dbfread
    t = dbfread.DBF(path, encoding="cp850", char_decode_errors="strict", load=True)
    rows = [(False, r) for r in t.records] + [(True, r) for r in t.deleted]
    # dbfread lists deleted records apart: put them back in file order.
    order = []
    with open(path, "rb") as f:
        data = f.read()
    hl = int.from_bytes(data[8:10], "little")
    rl = int.from_bytes(data[10:12], "little")
    n = int.from_bytes(data[4:8], "little")
    live = iter(t.records)
    dead = iter(t.deleted)
    for i in range(n):
        flag = data[hl + i * rl:hl + i * rl + 1]
        if flag == b"*":
            order.append((True, next(dead)))
        else:
            order.append((False, next(live)))
    for d, r in order:
        show(r["NAME"], r["QTY"] or 0.0, r["BORN"], bool(r["OK"]), r["NOTES"], deleted=d)


if __name__ == "__main__":
    cmd, arg = sys.argv[1], sys.argv[2]
    {"write": write, "read-dbf": read_dbf, "read-dbfread": read_dbfread}[cmd](arg)
