#!/usr/bin/env python3
"""The window's folders are floors: a file includes headers of its own folder and of the
floors below it, never of a floor above or of another folder on its own floor."""
import pathlib
import re
import sys

FLOORS = {
    "app": 0,
    "window": 1,
    "slicing": 2, "crop": 2, "browser": 2, "effects": 2,
    "document": 3,
    "online": 4,
    "config": 5,
}
gui = pathlib.Path(sys.argv[1])
include = re.compile(r'#include "gui/([a-z]+)/[A-Za-z0-9_]+\.h"')
faults = []
for path in sorted(gui.rglob("*")):
    if path.suffix not in (".h", ".cpp"):
        continue
    folder = path.relative_to(gui).parts[0]
    if folder not in FLOORS:
        faults.append(f"{path}: folder {folder} has no floor")
        continue
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        m = include.search(line)
        if not m or m.group(1) == folder:
            continue
        target = m.group(1)
        if target not in FLOORS or FLOORS[target] <= FLOORS[folder]:
            faults.append(f"{path}:{number}: {folder} includes {target}: {line.strip()}")
for fault in faults:
    print(fault)
print(f"{len(faults)} includes against the floors")
sys.exit(1 if faults else 0)
