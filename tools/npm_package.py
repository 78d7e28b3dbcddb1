"""What an unpacked npm package says of itself: its package.json and its
licence text, which the tables taken out of it record beside their rows."""
import json
import os


def read_package(folder):
    """(package.json as a dict, the LICENSE text) of an unpacked package."""
    with open(os.path.join(folder, "package.json"), encoding="utf-8") as f:
        package = json.load(f)
    with open(os.path.join(folder, "LICENSE"), encoding="utf-8") as f:
        licence = f.read().strip()
    return package, licence
