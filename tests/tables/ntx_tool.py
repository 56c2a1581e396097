"""A second, separate reading of the Clipper index format, for the tests.

walk F.NTX          prints the record numbers in the tree's key order
write F.NTX EXPR KEYSIZE KEY:RECNO...
                    writes a two-level index laid out unlike ours: the root
                    page first, children after it, item slots in shuffled
                    order inside each page
"""
import random
import struct
import sys

PAGE = 1024


def walk(path):
    with open(path, "rb") as f:
        data = f.read()
    (sig, ver, root, free, item, key, dec, maxi, half) = struct.unpack_from("<HHIIHHHHH", data, 0)
    out = []

    def page(off):
        n = struct.unpack_from("<H", data, off)[0]
        refs = struct.unpack_from("<%dH" % (n + 1), data, off + 2)
        for i in range(n + 1):
            child, rec = struct.unpack_from("<II", data, off + refs[i])
            if child:
                page(child)
            if i < n:
                out.append(rec)

    page(root)
    for r in out:
        print(r)


def write(path, expr, keysize, pairs):
    keysize = int(keysize)
    item = keysize + 8
    maxi = (PAGE - 2) // (item + 2) - 1
    entries = []
    for p in pairs:
        k, r = p.rsplit(":", 1)
        entries.append((k.encode("cp850").ljust(keysize, b" ")[:keysize], int(r)))
    rng = random.Random(5)
    # Leaves of at most maxi - 1 keys, separated by one key each in the root.
    per = max(1, maxi // 2)
    leaves, seps, i = [], [], 0
    while i < len(entries):
        leaves.append(entries[i:i + per])
        i += per
        if i < len(entries):
            seps.append(entries[i])
            i += 1
    if len(seps) == len(leaves):  # the last separator needs a leaf after it
        leaves.append([])

    def build(items, children):
        n = len(items)
        slots = list(range(maxi + 1))
        rng.shuffle(slots)
        refs = [2 + 2 * (maxi + 1) + s * item for s in slots]
        b = bytearray(PAGE)
        struct.pack_into("<H", b, 0, n)
        struct.pack_into("<%dH" % (maxi + 1), b, 2, *refs)
        for j in range(n + 1):
            child = children[j] if children else 0
            rec = items[j][1] if j < n else 0
            key = items[j][0] if j < n else b"\0" * keysize
            struct.pack_into("<II", b, refs[j], child, rec)
            b[refs[j] + 8:refs[j] + 8 + keysize] = key
        return bytes(b)

    root_off = PAGE
    child_offs = [PAGE * (2 + j) for j in range(len(leaves))]
    head = bytearray(PAGE)
    struct.pack_into("<HHIIHHHHH", head, 0, 6, 1, root_off, 0, item, keysize, 0, maxi, maxi // 2)
    e = expr.encode()
    head[22:22 + len(e)] = e
    body = build(seps, child_offs) + b"".join(build(l, None) for l in leaves)
    with open(path, "wb") as f:
        f.write(bytes(head) + body)


if __name__ == "__main__":
    if sys.argv[1] == "walk":
        walk(sys.argv[2])
    else:
        write(sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5:])
