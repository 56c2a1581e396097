#!/usr/bin/env python3
"""Writes a course whose lessons subject has N topics, beside the real
reference (FUNCIONS, COMANDOS): each topic names the next two in its related
list and a reference entry in another subject, and its text mentions
functions and commands in prose and in an example, as the lessons do.

usage: big_subject.py DATADIR N OUTDIR
"""
import os
import shutil
import sys


def main():
    data, n, out = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    os.makedirs(os.path.join(out, "help"))
    for name in ("FUNCIONS", "COMANDOS"):
        shutil.copytree(os.path.join(data, "help", name), os.path.join(out, "help", name))
    with open(os.path.join(out, "help", "HELPCLIP.txt"), "w", encoding="utf-8") as f:
        for i in range(n):
            f.write(f"@topic Tema {i}\n")
            f.write(f"@see Tema {(i + 1) % n}, Tema {(i + 2) % n}, FUNCIONS:DBEDIT()\n")
            f.write(f"^9 TEMA {i} ^Z\n\n")
            f.write("Un párrafo que nombra DBEDIT() y UPPER() al pasar, y otra\n")
            f.write("vez DBEDIT(), que ya no se enlaza.\n\n")
            f.write("^4 USE clientes INDEX nombre                ^Z\n")
            f.write("^4 DO WHILE ! EOF()                         ^Z\n")
            f.write('^4    ? UPPER(cNombre), "USE en una cadena" ^Z\n')
            f.write("^4    SKIP                                  ^Z\n")
            f.write("^4 ENDDO                                    ^Z\n\n")
            f.write(f"Línea corriente {i} de un tema de la lección grande.\n\n")


if __name__ == "__main__":
    main()
