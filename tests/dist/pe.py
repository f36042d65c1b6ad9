"""What the release checks read from a PE file, with pefile (Debian's
python3-pefile, which serves /usr/bin/python3)."""
import hashlib

import pefile

DLL_CHARACTERISTICS = {
    "DYNAMIC_BASE": 0x0040,
    "NX_COMPAT": 0x0100,
    "NO_SEH": 0x0400,
    "TERMINAL_SERVER_AWARE": 0x8000,
}
FORCE_INTEGRITY = 0x0080
SECURITY_DIRECTORY = 4


def load(path):
    return pefile.PE(path)


def layout_faults(pe):
    """Where the file's raw data leaves a gap or overlaps: the headers end
    where the first section starts, each section starts where the one
    before it ends, and nothing but a signature follows the last."""
    faults = []
    sections = sorted((s for s in pe.sections if s.SizeOfRawData), key=lambda s: s.PointerToRawData)
    end = pe.OPTIONAL_HEADER.SizeOfHeaders
    for s in sections:
        name = s.Name.rstrip(b"\0").decode("ascii", "replace")
        if s.PointerToRawData != end:
            faults.append("%s starts at %#x, the data before it ends at %#x" % (name, s.PointerToRawData, end))
        end = s.PointerToRawData + s.SizeOfRawData
    security = pe.OPTIONAL_HEADER.DATA_DIRECTORY[SECURITY_DIRECTORY]
    size = len(pe.__data__)
    if security.VirtualAddress:
        size = security.VirtualAddress
    if end != size:
        faults.append("the last section ends at %#x, the file's data at %#x" % (end, size))
    return faults


def authenticode_digest(pe, algorithm):
    """The image's digest as Microsoft's Authenticode PE format computes it:
    the headers without the checksum and the certificate table's entry, the
    sections one by one in file order, then what follows them, up to the
    certificate table. Unlike hashing the file straight through, a gap
    between sections is left out."""
    data = pe.__data__
    h = hashlib.new(algorithm)
    checksum = pe.OPTIONAL_HEADER.get_file_offset() + 64
    entry = pe.OPTIONAL_HEADER.DATA_DIRECTORY[SECURITY_DIRECTORY].get_file_offset()
    headers = pe.OPTIONAL_HEADER.SizeOfHeaders
    h.update(data[:checksum])
    h.update(data[checksum + 4:entry])
    h.update(data[entry + 8:headers])
    hashed = headers
    for s in sorted((s for s in pe.sections if s.SizeOfRawData), key=lambda s: s.PointerToRawData):
        h.update(data[s.PointerToRawData:s.PointerToRawData + s.SizeOfRawData])
        hashed += s.SizeOfRawData
    security = pe.OPTIONAL_HEADER.DATA_DIRECTORY[SECURITY_DIRECTORY]
    end = security.VirtualAddress if security.VirtualAddress else len(data)
    if end > hashed:
        h.update(data[hashed:end])
    return h.hexdigest()


def checksum_ok(pe):
    return pe.OPTIONAL_HEADER.CheckSum == pe.generate_checksum()


def resources(pe):
    """[(type id, name or id, language id)] of every resource."""
    found = []
    if not hasattr(pe, "DIRECTORY_ENTRY_RESOURCE"):
        return found
    for kind in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        for name in kind.directory.entries:
            for lang in name.directory.entries:
                found.append((kind.id, name.id if name.name is None else str(name.name), lang.id, lang.data.struct))
    return found


def resource_bytes(pe, struct):
    return pe.get_data(struct.OffsetToData, struct.Size)
