"""The trace table of engine/Traces.h, read for the build's generated texts
(the help file's trace pages and lists, the release readme's list).

read(path) gives the rows of kTraces in signature order, each a dict keyed by
the members of struct Trace (position, kind, key, valueName, ...): an int for
a number, the text for a string or a trace_keys name, None for nullptr, and
the kind's name (Process, RunValue, ...) for a TraceKind; and fullKey, a
registry trace's key with its hive in front, as the user sees it."""
import re

_CONSTANT = re.compile(r'inline constexpr (?:const char\*|int) (k\w+) = ("(?:[^"\\]|\\.)*"|-?\d+);')
_MEMBER = re.compile(r'(\w+)\s*(?:=[^;]*)?;')


def _unquote(literal):
    return re.sub(r'\\(.)', r'\1', literal[1:-1])


def _value(token, constants):
    token = token.strip()
    if token == "nullptr":
        return None
    if token.startswith('"'):
        return _unquote(token)
    if re.fullmatch(r'-?\d+', token):
        return int(token)
    if token.startswith("TraceKind::"):
        return token[len("TraceKind::"):]
    name = token.split("::")[-1]
    if name not in constants:
        raise ValueError("trace table: unknown name %s" % token)
    return constants[name]


def _fields(row):
    # Commas inside string literals do not split a row.
    return [f for f in re.findall(r'"(?:[^"\\]|\\.)*"|[^,]+', row) if f.strip()]


def read(path):
    text = open(path, encoding="utf-8").read()
    constants = {}
    for name, literal in _CONSTANT.findall(text):
        constants[name] = _unquote(literal) if literal.startswith('"') else int(literal)
    struct = re.search(r'struct Trace \{(.*?)\};', text, re.S)
    table = re.search(r'kTraces\[\] = \{(.*?)\n\};', text, re.S)
    if not struct or not table:
        raise ValueError("trace table: no struct Trace or kTraces in %s" % path)
    members = [m for m in _MEMBER.findall(re.sub(r'//[^\n]*', '', struct.group(1)))]
    rows = []
    for row in re.findall(r'\{([^{}]*)\}', table.group(1)):
        values = [_value(f, constants) for f in _fields(row)]
        if len(values) != len(members):
            raise ValueError("trace table: a row of %d fields for %d members" % (len(values), len(members)))
        row = dict(zip(members, values))
        # As FullKeyPath gives it: the hive, then the key.
        row["fullKey"] = constants["kLocalMachineHive"] + "\\" + row["key"] if row.get("key") else None
        rows.append(row)
    return rows


def key_name(key):
    """A registry key as the help and the manual window name it: the part
    below CurrentVersion ("Run", "Policies\\Explorer\\Run", "Winlogon")."""
    below = "CurrentVersion\\"
    return key[key.rfind(below) + len(below):] if below in key else key
