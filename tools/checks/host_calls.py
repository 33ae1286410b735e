#!/usr/bin/env python3
"""Fails when the system's own code (viewer/, product/, controls/) reaches the host directly.

That code reaches files, memory, drawing and modules only through w16; tests beside it, the
platform layer, stand-ins and tools may use the host. libjpeg stays allowed: the filter that
decodes JPEG calls it as the original did.
"""
import pathlib
import re
import sys

OWN_CODE = ["viewer", "product", "controls"]
HOST_HEADERS = re.compile(
    r'#\s*include\s*[<"](unistd\.h|fcntl\.h|dlfcn\.h|dirent\.h|sys/[^>"]+|pthread\.h|'
    r'ucontext\.h|ft2build\.h|freetype/[^>"]+|fontconfig/[^>"]+|cairo[^>"]*|png\.h|'
    r'filesystem|fstream|iostream|cstdio|stdio\.h|thread|mutex)[>"]')
HOST_CALLS = re.compile(
    r'\b(fopen|fread|fwrite|fclose|fseek|ftell|open|read|write|close|lseek|stat|lstat|unlink|'
    r'rename|mkdir|rmdir|opendir|readdir|dlopen|dlsym|dlclose|malloc|calloc|realloc|free|'
    r'getenv|system|popen|exec[lv]p?e?)\s*\(')
JPEGLIB = re.compile(r'#\s*include\s*[<"]jpeglib\.h[>"]')
COMMENT = re.compile(r'//.*$|/\*.*?\*/', re.M | re.S)
STRING = re.compile(r'"(\\.|[^"\\])*"')


def scan(root):
    faults = []
    for top in OWN_CODE:
        base = root / top
        if not base.is_dir():
            continue
        for path in sorted(base.rglob("*")):
            if path.suffix not in (".cpp", ".h", ".c", ".hpp"):
                continue
            rel = path.relative_to(root)
            if "tests" in rel.parts:
                continue
            text = path.read_text(encoding="utf-8", errors="replace")
            # jpeglib.h needs the C library's FILE declared before it.
            calls_libjpeg = JPEGLIB.search(text) is not None
            for m in HOST_HEADERS.finditer(text):
                if calls_libjpeg and m.group(1) in ("cstdio", "stdio.h"):
                    continue
                line = text.count("\n", 0, m.start()) + 1
                faults.append(f"{rel}:{line}: host header {m.group(1)}")
            code = STRING.sub('""', COMMENT.sub("", text))
            for lineno, line in enumerate(code.splitlines(), 1):
                for m in HOST_CALLS.finditer(line):
                    before = line[:m.start()]
                    # Members (x.read(), io->Close) and declarations of our own routines are not host calls.
                    if before.endswith((".", "->", "::")):
                        continue
                    faults.append(f"{rel}: host call {m.group(1)}() near: {line.strip()[:80]}")
    return faults


def self_test():
    """The check must catch a host call and a host header, and pass tests and members."""
    import tempfile
    with tempfile.TemporaryDirectory() as d:
        root = pathlib.Path(d)
        (root / "viewer/x/tests").mkdir(parents=True)
        (root / "viewer/x/bad.cpp").write_text('#include <unistd.h>\nint f() { return open("a", 0); }\n')
        (root / "viewer/x/good.cpp").write_text('// open() in a comment\nint g(IO* io) { return io->read(1) + x.close(); }\n')
        (root / "viewer/x/tests/t.cpp").write_text('#include <cstdio>\nint h() { return fopen("a", "r") != 0; }\n')
        faults = scan(root)
    expected = ["host header unistd.h", "host call open()"]
    ok = len(faults) == 2 and all(any(e in f for f in faults) for e in expected)
    print("self-test", "passed" if ok else f"failed: expected {expected}, got {faults}")
    return 0 if ok else 1


def main():
    if sys.argv[1:] == ["--self-test"]:
        return self_test()
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    faults = scan(root)
    for f in faults:
        print(f)
    if faults:
        print(f"{len(faults)} host dependencies outside platform/")
        return 1
    print("no host calls outside platform/")
    return 0


if __name__ == "__main__":
    sys.exit(main())
