"""python3-dbf's pack of the same key table: pack_baseline.py DIR"""
import resource
import sys
import time

import dbf

t = dbf.Table(sys.argv[1] + "/KEYS.DBF")
t.open(mode=dbf.READ_WRITE)
n = len(t)
t0 = time.monotonic()
t.pack()
dt = time.monotonic() - t0
kept = len(t)
t.close()
print("py-pack %d %.4f %d kept=%d" % (n, dt, resource.getrusage(resource.RUSAGE_SELF).ru_maxrss, kept))
