#!/usr/bin/env python3
"""buildinfo: the build record (BUILDINFO.txt) and its comparisons.

    buildinfo.py machine TOOLCHAIN     this machine's packages against TOOLCHAIN
    buildinfo.py diff RECORD1 RECORD2  packages and files of two records

A record is release/toolchain.txt or a BUILDINFO.txt: "package version"
lines after "Debian packages", "sha256  file" lines after "SHA-256".
Both commands print one line per difference and exit 1 when there is one.
"""
import hashlib
import os
import re
import subprocess
import sys


def packages_wanted(toolchain):
    """The package names of release/toolchain.txt, in its order."""
    return list(read(toolchain)["packages"])


def read(path):
    """{"packages": {name: version}, "files": {name: sha256}, "fields": {..}}"""
    record = {"packages": {}, "files": {}, "fields": {}}
    part = None
    with open(path, encoding="ascii", errors="replace") as f:
        for line in f:
            line = line.rstrip("\r\n")
            if not line.strip() or line.startswith("#"):
                continue
            if line.startswith("Debian packages"):
                part = "packages"
                continue
            if line.startswith("SHA-256"):
                part = "files"
                continue
            words = line.split()
            if part == "packages" and len(words) == 2:
                record["packages"][words[0]] = words[1]
            elif part == "files" and len(words) == 2 and re.fullmatch(r"[0-9a-f]{64}", words[0]):
                record["files"][words[1]] = words[0]
            elif part is None and len(words) >= 2:
                record["fields"][words[0]] = " ".join(words[1:])
            elif part == "files" and len(words) == 3 and words[0] == "unsigned":
                record.setdefault("unsigned", {})[words[2]] = words[1]
    return record


def installed_version(name):
    """dpkg's version of an installed package, or None. A package installed
    for two architectures (zlib1g for Wine's i386 side) is taken for the
    machine's own."""
    def query(package):
        try:
            out = subprocess.run(["dpkg-query", "-W", "-f=${Status}\t${Version}\n", package],
                                 capture_output=True, text=True)
        except OSError:
            return []
        return [line.split("\t")[1] for line in out.stdout.splitlines()
                if line.split("\t")[0].endswith(" installed")]
    found = query(name)
    if len(found) > 1:
        arch = subprocess.run(["dpkg", "--print-architecture"], capture_output=True, text=True).stdout.strip()
        found = query("%s:%s" % (name, arch))
    return found[0] if len(found) == 1 else None


def machine_versions(names):
    return {n: installed_version(n) or "not-installed" for n in names}


def package_differences(want, have, want_name, have_name):
    lines = []
    for name in list(dict.fromkeys(list(want) + list(have))):
        a, b = want.get(name, "not-recorded"), have.get(name, "not-recorded")
        if a != b:
            lines.append("%s: %s %s, %s %s" % (name, want_name, a, have_name, b))
    return lines


def sha256(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def text(version, commit, epoch, packages, files, unsigned=None):
    """The record: files is [(name, bytes)]; unsigned, for a signed release,
    [(name, sha256)] of the reproducible build's exes."""
    lines = ["Quellix %s build record" % version, "",
             "commit             %s" % commit,
             "SOURCE_DATE_EPOCH  %d" % epoch, "",
             "Debian packages (dpkg-query), as ./quellix dist --check compares them:"]
    width = max(len(n) for n in packages) + 2
    lines += ["%s%s" % (n.ljust(width), v) for n, v in packages.items()]
    lines += ["", "SHA-256 of the files beside this one:"]
    lines += ["%s  %s" % (hashlib.sha256(data).hexdigest(), name) for name, data in files]
    if unsigned:
        lines += ["", "The exes before they were signed (./quellix dist rebuilds them,",
                  "./quellix attach adds the signatures back):"]
        lines += ["unsigned %s  %s" % (digest, name) for name, digest in unsigned]
    return ("\r\n".join(lines) + "\r\n").encode("ascii")


def main(argv):
    if len(argv) == 2 and argv[0] == "machine":
        want = read(argv[1])["packages"]
        diffs = package_differences(want, machine_versions(want), "the release was made with", "this machine has")
    elif len(argv) == 3 and argv[0] == "diff":
        a, b = read(argv[1]), read(argv[2])
        na, nb = os.path.basename(argv[1]), os.path.basename(argv[2])
        if na == nb:
            na, nb = argv[1], argv[2]
        diffs = []
        for field in ("commit", "SOURCE_DATE_EPOCH"):
            x, y = a["fields"].get(field), b["fields"].get(field)
            if x and y and x != y:
                diffs.append("%s: %s %s, %s %s" % (field, na, x, nb, y))
        diffs += package_differences(a["packages"], b["packages"], na, nb)
        if a["files"] and b["files"]:
            for name in list(dict.fromkeys(list(a["files"]) + list(b["files"]))):
                if a["files"].get(name) != b["files"].get(name):
                    diffs.append("%s: SHA-256 differs (%s %s, %s %s)" % (
                        name, na, (a["files"].get(name) or "missing")[:16], nb, (b["files"].get(name) or "missing")[:16]))
    else:
        sys.exit(__doc__)
    for line in diffs:
        print(line)
    return 1 if diffs else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
