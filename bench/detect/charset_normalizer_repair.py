#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# Debian's python3-charset-normalizer on each file named on standard input:
# prints, a line each, the file's name and its text as Windows-1250 by the
# library's best answer, in hex, or "-" where it has none or the text does
# not go into Windows-1250.
import sys

import charset_normalizer

for line in sys.stdin:
    name = line.rstrip("\n")
    with open(name, "rb") as f:
        value = f.read()
    best = charset_normalizer.from_bytes(value).best()
    try:
        repaired = str(best).encode("cp1250").hex() if best is not None else "-"
    except UnicodeError:
        repaired = "-"
    print(name, repaired or "=")
