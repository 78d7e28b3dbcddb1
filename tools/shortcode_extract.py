#!/usr/bin/env python3
"""Takes the shortcodes that chat apps' users type (":+1:", ":tada:") out of
the npm package emojibase-data and writes them, with the package's name,
version and licence, as the data file tools/shortcodes.txt, which the
build reads (tools/findwords.py): the build itself needs no npm.

The sets: GitHub's (en/shortcodes/github.json) and Slack's
(en/shortcodes/iamcal.json, the set Slack and Discord follow). Only the
shortcodes of one code point are kept: find mode lists no sequences.

Run once for a new version of the package, from a folder of one's own:
    npm pack emojibase-data@18.0.0 && tar xzf emojibase-data-18.0.0.tgz
    tools/shortcode_extract.py package > tools/shortcodes.txt
"""
import json
import os
import sys

from npm_package import read_package

SETS = (("github", "GitHub"), ("iamcal", "Slack"))


def read_set(folder, name):
    """{code point: [shortcode]} of one set, sequences left out."""
    path = os.path.join(folder, "en", "shortcodes", name + ".json")
    with open(path, encoding="utf-8") as f:
        table = json.load(f)
    out = {}
    for key, codes in table.items():
        if "-" in key:
            continue
        out[int(key, 16)] = [codes] if isinstance(codes, str) else list(codes)
    if not out:
        sys.exit("shortcode_extract.py: %s holds no shortcode" % path)
    return out


def main():
    folder = sys.argv[1]
    package, licence = read_package(folder)
    merged = {}
    for name, _ in SETS:
        for code, shortcodes in read_set(folder, name).items():
            kept = merged.setdefault(code, [])
            kept += [s for s in shortcodes if s not in kept]
    out = sys.stdout
    out.write("# The shortcodes of chat apps, typed between colons (\":tada:\").\n")
    out.write("# Taken by tools/shortcode_extract.py from the npm package %s %s\n"
              % (package["name"], package["version"]))
    out.write("# (https://github.com/milesj/emojibase, its %s), licence %s:\n#\n"
              % (" and ".join("en/shortcodes/%s.json (%s)" % s for s in SETS),
                 package["license"]))
    for line in licence.splitlines():
        out.write(("# " + line).rstrip() + "\n")
    out.write("#\n# One line a character: U+code point<TAB>shortcode<TAB>shortcode...\n")
    for code in sorted(merged):
        out.write("U+%04X\t%s\n" % (code, "\t".join(merged[code])))


if __name__ == "__main__":
    main()
