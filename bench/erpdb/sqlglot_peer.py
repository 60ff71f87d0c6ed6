#!/usr/bin/python3
"""The peer transpiler beside bench_erpdb's translation benchmarks: sqlglot (Debian package
python3-sqlglot) turning the same 40-line statement, and a one-line one, from Oracle's dialect
into SQLite's. It parses and writes only: no catalog, no types, no binds planned. Prints the mean
time per statement in microseconds.

    /usr/bin/python3 bench/erpdb/sqlglot_peer.py
"""

import os
import sys
import timeit

try:
    import sqlglot
except ImportError:
    sys.exit("sqlglot_peer: install the Debian package python3-sqlglot and run /usr/bin/python3")

# The statement bench_erpdb translates, from the file both read.
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "forty_lines.sql"), encoding="utf-8") as f:
    FORTY_LINES = f.read().strip()

ONE_LINE = "SELECT NOME FROM TAURA_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = :CODIGO"


def mean_microseconds(sql):
    transpile = lambda: sqlglot.transpile(sql, read="oracle", write="sqlite")
    transpile()
    runs, _ = timeit.Timer(transpile).autorange()
    best = min(timeit.Timer(transpile).repeat(repeat=3, number=runs))
    return 1e6 * best / runs


if __name__ == "__main__":
    print(f"sqlglot {sqlglot.__version__}")
    print(f"one line:  {mean_microseconds(ONE_LINE):8.1f} us")
    print(f"40 lines:  {mean_microseconds(FORTY_LINES):8.1f} us")
