#!/usr/bin/env python3
"""thirdparty: THIRD-PARTY-NOTICES.txt from the link maps of the executables.

    thirdparty.py --notices DIR --out FILE NAME=MAP...

Every archive member and object file the linker took in (read from each
map, so a newly linked library cannot slip past) is matched against the
rules in DIR/parts.txt; the file holds, for each notice that a rule names,
what it covers in each executable and the notice's text (DIR/NOTICE.txt).
A part that no rule matches is an error. ASCII, CRLF.
"""
import argparse
import fnmatch
import os
import re
import sys
import textwrap

# The project's own code: its static libraries and CMake's object archive.
OWN = ("libquellix_*.a", "objects.a", "*.obj")
MEMBER_PREFIX = re.compile(r"^lib(32|64)_lib\w+?_a-")


class Error(Exception):
    pass


def linked_parts(text):
    """(file path, member or None) of every archive member and object file
    loaded, in the map's order."""
    parts = []
    in_members = False
    for line in text.splitlines():
        if line.startswith("Archive member included"):
            in_members = True
            continue
        if in_members and (line.startswith("Discarded input sections") or line.startswith("Allocating common")
                           or line.startswith("Memory Configuration")):
            in_members = False
        if in_members:
            m = re.match(r"^(\S.*\.a)\(([^()]+)\)\s*$", line)
            if m:
                parts.append((m.group(1), m.group(2)))
        elif line.startswith("LOAD ") and line.endswith(".o"):
            parts.append((line[5:], None))
    return parts


def read_rules(path):
    rules = []
    with open(path, encoding="ascii") as f:
        for number, line in enumerate(f, 1):
            line = line.split("#", 1)[0].split()
            if not line:
                continue
            if len(line) < 3:
                raise Error("%s:%d: a rule needs FILE MEMBER-REGEX NOTICE..." % (path, number))
            rules.append((line[0], re.compile(line[1]), line[2:]))
    return rules


def notices_of(rules, path, member):
    name = os.path.basename(path)
    short = "-" if member is None else MEMBER_PREFIX.sub("", member)
    if short.endswith(".o"):
        short = short[:-2]
    for pattern, members, notices in rules:
        if fnmatch.fnmatchcase(name, pattern) and members.fullmatch(short):
            return name, short, notices
    return name, short, None


def describe(name, members):
    """An archive and what of it went in; the import thunks that dlltool
    makes (libkernel32s00135, libmsvcrt_defh) are only counted."""
    stem = re.escape(name[:-2]) if name.endswith(".a") else None
    thunk = re.compile(r"^%s(_def)?(s\d+|h|t)$" % stem) if stem else None
    named = sorted(m for m in members if not (thunk and thunk.match(m)))
    thunks = len(members) - len(named)
    said = named + (["%d import thunk%s" % (thunks, "s"[:thunks != 1])] if thunks else [])
    return name + (" (%s)" % ", ".join(said) if said else "")


def build(notice_dir, maps):
    """maps: [(executable name, map text)]. Returns the file's text."""
    rules = read_rules(os.path.join(notice_dir, "parts.txt"))
    order = []
    for _, _, notices in rules:
        order += [n for n in notices if n not in order]
    # notice -> exe -> file -> [members]
    covered = {}
    unknown = []
    for exe, text in maps:
        parts = linked_parts(text)
        # Without the member list (another linker's wording) every archive
        # would go unnoticed.
        if "\nArchive member included" not in "\n" + text or not any(m for _, m in parts):
            raise Error("the link map of %s lists no archive member linked in" % exe)
        for path, member in parts:
            name = os.path.basename(path)
            if any(fnmatch.fnmatchcase(name, p) for p in OWN):
                continue
            name, short, notices = notices_of(rules, path, member)
            if notices is None:
                unknown.append("%s: %s" % (exe, os.path.normpath(path)))
                continue
            for n in notices:
                files = covered.setdefault(n, {}).setdefault(exe, {})
                members = files.setdefault(name, [])
                if short != "-" and short not in members:
                    members.append(short)
    if unknown:
        raise Error("no notice for what the linker took in (add a rule to %s):\n  %s"
                    % (os.path.join(notice_dir, "parts.txt"), "\n  ".join(dict.fromkeys(unknown))))

    exes = [exe for exe, _ in maps]
    out = ["THIRD-PARTY NOTICES", "",
           textwrap.fill("%s hold, besides their own code, parts of the libraries below, linked in "
                         "statically by the compiler. The list of parts is made from the linker's map "
                         "of each program. Their licences ask that these notices go with the programs."
                         % " and ".join(exes), 76), ""]
    used = [n for n in order if n in covered]
    for i, n in enumerate(used, 1):
        with open(os.path.join(notice_dir, n + ".txt"), encoding="ascii") as f:
            body = f.read().rstrip("\n").split("\n")
        out.append("%d. %s" % (i, body[0]))
    for i, n in enumerate(used, 1):
        with open(os.path.join(notice_dir, n + ".txt"), encoding="ascii") as f:
            body = f.read().rstrip("\n").split("\n")
        out += ["", "=" * 76, "%d. %s" % (i, body[0])] + body[1:] + [""]
        for exe in exes:
            files = covered[n].get(exe)
            if not files:
                continue
            listing = "; ".join(describe(name, files[name]) for name in sorted(files))
            out.append(textwrap.fill("Linked into %s: %s." % (exe, listing), 76,
                                     subsequent_indent="  ", break_on_hyphens=False))
    return ("\n".join(out) + "\n").replace("\n", "\r\n")


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--notices", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("maps", nargs="+", metavar="NAME=MAP")
    args = ap.parse_args()
    maps = []
    for item in args.maps:
        exe, _, path = item.partition("=")
        with open(path, encoding="utf-8", errors="replace") as f:
            maps.append((exe, f.read()))
    try:
        text = build(args.notices, maps)
    except Error as e:
        sys.exit("thirdparty: %s" % e)
    with open(args.out, "w", encoding="ascii", newline="") as f:
        f.write(text)


if __name__ == "__main__":
    main()
