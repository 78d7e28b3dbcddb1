#!/usr/bin/env python3
"""Takes the byte-to-Unicode tables of the Wingdings family out of the npm
package dingbat-to-unicode and writes them, with the package's name,
version and licence, as the data file tools/dingbats.txt, which the build
reads (tools/symbolfaces.py): the build itself needs no npm.

Run once for a new version of the package, from a folder of one's own:
    npm pack dingbat-to-unicode@1.0.2 && tar xzf dingbat-to-unicode-1.0.2.tgz
    tools/dingbat_extract.py package > tools/dingbats.txt
The package's Symbol table is left out: the Symbol face keeps the vendor's
own mapping (Perl's Encode, tools/chartables.py).
"""
import os
import re
import sys

from npm_package import read_package

FACES = ("WINGDINGS", "WINGDINGS 2", "WINGDINGS 3", "WEBDINGS")
TABLE = re.compile(r'"([A-Z0-9 ]+)":\s*\{([^}]*)\}')
ROW = re.compile(r"^\s*(\d+):\s*(\d+),?\s*$")


def read_tables(script):
    """{face: {byte: code point}} of the package's dist/dingbats.js."""
    tables = {}
    for face, body in TABLE.findall(script):
        rows = {}
        for line in body.strip().splitlines():
            match = ROW.match(line)
            if not match:
                sys.exit("dingbat_extract.py: unexpected line in %s: %r" % (face, line))
            rows[int(match.group(1))] = int(match.group(2))
        tables[face] = rows
    return tables


def main():
    folder = sys.argv[1]
    package, licence = read_package(folder)
    with open(os.path.join(folder, "dist", "dingbats.js"), encoding="utf-8") as f:
        tables = read_tables(f.read())
    out = sys.stdout
    out.write("# The bytes of the Wingdings family as Unicode characters.\n")
    out.write("# Taken by tools/dingbat_extract.py from the npm package %s %s\n"
              % (package["name"], package["version"]))
    out.write("# (%s, its dist/dingbats.js), licence %s:\n#\n"
              % (package["homepage"], package["license"]))
    for line in licence.splitlines():
        out.write(("# " + line).rstrip() + "\n")
    out.write("#\n# One line a byte: face<TAB>byte<TAB>U+code point\n")
    for face in FACES:
        if face not in tables:
            sys.exit("dingbat_extract.py: the package has no table %s" % face)
        for byte, code in sorted(tables[face].items()):
            out.write("%s\t%d\tU+%04X\n" % (face, byte, code))


if __name__ == "__main__":
    main()
