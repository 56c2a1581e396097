"""Packs tables into fuzz inputs: make_seeds.py OUT NAME.DBF [NAME.DBT|-] [NAME.NTX|-]"""
import struct
import sys


def read(p):
    if p == "-":
        return b""
    with open(p, "rb") as f:
        return f.read()


out, dbf = sys.argv[1], read(sys.argv[2])
dbt = read(sys.argv[3]) if len(sys.argv) > 3 else b""
ntx = read(sys.argv[4]) if len(sys.argv) > 4 else b""
with open(out, "wb") as f:
    f.write(struct.pack("<II", len(dbf), len(dbt)) + dbf + dbt + ntx)
