#!/usr/bin/env python3
"""Fails when the reference painter of the drawing tests reaches into the viewer.

The painter (testing/kvdrawref.*) and the description it draws (testing/kvdrawing.*) must know
nothing of the filters or the vector engine, so that a picture it paints is an independent
oracle: they include only each other, the golden-picture reader, w16 and the standard library.
"""
import pathlib
import re
import sys

FILES = ["testing/kvdrawref.h", "testing/kvdrawref.cpp", "testing/kvdrawing.h",
         "testing/kvdrawing.cpp", "testing/kvdrawref_shapes.cpp"]
ALLOWED_LOCAL = {"kvdrawref.h", "kvdrawing.h", "kvgolden.h"}
INCLUDE = re.compile(r'#\s*include\s*([<"])([^>"]+)[>"]')


def faults_of(name, text):
    faults = []
    for m in INCLUDE.finditer(text):
        header = m.group(2)
        line = text.count("\n", 0, m.start()) + 1
        if m.group(1) == '"':
            if header not in ALLOWED_LOCAL:
                faults.append(f"{name}:{line}: includes {header}")
        elif not (header.startswith("w16/") or re.fullmatch(r"[a-z_]+", header)):
            faults.append(f"{name}:{line}: includes <{header}>")
    return faults


def self_test():
    bad = faults_of("x.cpp", '#include <so_vector.h>\n#include "met_private.h"\n#include <vector>\n')
    good = faults_of("y.cpp", '#include <w16/w16.h>\n#include "kvdrawing.h"\n#include <cmath>\n')
    ok = len(bad) == 2 and not good
    print("self-test", "passed" if ok else f"failed: {bad} {good}")
    return 0 if ok else 1


def main():
    if sys.argv[1:] == ["--self-test"]:
        return self_test()
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    faults = []
    for f in FILES:
        faults += faults_of(f, (root / f).read_text(encoding="utf-8"))
    for f in faults:
        print(f)
    if faults:
        print(f"{len(faults)} includes of the viewer in the reference painter")
        return 1
    print("the reference painter includes only w16 and the description kit")
    return 0


if __name__ == "__main__":
    sys.exit(main())
