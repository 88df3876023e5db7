#!/usr/bin/env python3
"""Gives a built site its version: writes SITE/sw.js, the service worker
(platform/web/worker.js after the version's name and the hash of every file it
keeps), and SITE/banks/banks.txt, the stamp of the database in each question
archive (the stamp the game writes beside an installed bank), by which the page
tells that a newer bank ships.

Usage: version_site.py SITE [WORKER_SOURCE]
The version is a hash of the files' hashes: any changed file makes another one.
"""
import hashlib
import json
import os
import sys
import zipfile

# Beside the game's files, the host's own files are not ours to keep.
KEPT = (".html", ".js", ".wasm", ".data", ".svg", ".png", ".webmanifest", ".txt", ".zip")


def bank_stamps(banks):
    lines = []
    for name in sorted(os.listdir(banks)):
        base, ext = os.path.splitext(name)
        if ext != ".zip":
            continue
        with zipfile.ZipFile(os.path.join(banks, name)) as z:
            info = z.getinfo(base + ".rar")
        lines.append(f"{base} size {info.file_size} crc32 {info.CRC:08x}\n")
    return "".join(lines)


def write_if_changed(path, text):
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    except FileNotFoundError:
        pass
    with open(path + ".tmp", "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(path + ".tmp", path)


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    site = sys.argv[1]
    source = sys.argv[2] if len(sys.argv) == 3 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "worker.js")
    banks = os.path.join(site, "banks")
    if os.path.isdir(banks):
        write_if_changed(os.path.join(banks, "banks.txt"), bank_stamps(banks))
    files = {}
    for folder, dirs, names in os.walk(site):
        dirs.sort()
        for name in sorted(names):
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, site).replace(os.sep, "/")
            if rel == "sw.js" or not name.endswith(KEPT):
                continue
            with open(path, "rb") as f:
                files[rel] = hashlib.sha256(f.read()).hexdigest()
    version = hashlib.sha256("".join(f"{k} {v}\n" for k, v in sorted(files.items())).encode()).hexdigest()[:16]
    with open(source, encoding="utf-8") as f:
        worker = f.read()
    head = (f"// Version {version} of the site, written by version_site.py.\n"
            f"const VERSION = \"{version}\";\n"
            f"const FILES = {json.dumps(files, indent=0, sort_keys=True)};\n")
    write_if_changed(os.path.join(site, "sw.js"), head + worker)
    print(f"version {version}: {len(files)} files")


if __name__ == "__main__":
    main()
