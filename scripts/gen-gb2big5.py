#!/usr/bin/env python3
"""Generates src/model/Gb2Big5Table.cpp, the GBK-to-Big5 table GB2BIG5_TAB.

One 16-bit entry per double-byte GBK code, lead byte 0x81..0xFE and trail byte 0x40..0xFE
(191 trail values per lead byte), lead-major: 126 x 191 = 24,066 entries. An entry holds the
Big5 code with its lead byte less 0x80 in the low byte and its trail byte in the high byte.

How a GBK code finds its Big5 code:
  1. the C library's iconv decodes the GBK code to its Unicode character;
  2. a character that Big5 has is kept as it is (iconv encodes it to Big5);
  3. otherwise the character's Traditional forms from OpenCC's simplified-to-traditional
     character table are tried in OpenCC's order, and the first one Big5 has is taken;
  4. a code that GBK leaves unassigned, or a character without any Big5 form, gets the Big5
     full-width space A1 40 (entry 0x4021).
Keeping a character Big5 already has means that a Traditional text stored in GBK shows exactly
as written; folding only supplies a Traditional form where the character itself has no Big5 code
(国 -> 國, 发 -> 發).

Needs Debian's opencc package (opencc_dict) and libopencc-data (STCharacters.ocd2); glibc's
iconv modules for GBK and BIG5. The output depends only on those two data sources, so running the
script again on the same versions gives the same file byte for byte. CI does not run it: its
output is committed.

Usage: scripts/gen-gb2big5.py [--st-characters FILE] [--out FILE]
"""

import argparse
import ctypes
import ctypes.util
import os
import subprocess
import sys
import tempfile

LEADS = range(0x81, 0xFF)
TRAILS = range(0x40, 0xFF)
BIG5_SPACE_ENTRY = 0x4021  # A1 40
OPENCC_ST = "/usr/share/opencc/STCharacters.ocd2"
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DEFAULT_OUT = os.path.join(ROOT, "src", "model", "Gb2Big5Table.cpp")


class Iconv:
    """One glibc iconv converter, used a character at a time."""

    def __init__(self, libc, to_code, from_code):
        self._libc = libc
        self._cd = libc.iconv_open(to_code.encode(), from_code.encode())
        if self._cd == ctypes.c_void_p(-1).value:
            sys.exit(f"iconv cannot convert {from_code} to {to_code}")

    def convert(self, data):
        """The converted bytes, or None when iconv refuses any part of the input."""
        self._libc.iconv(self._cd, None, None, None, None)  # back to the initial state
        inbuf = ctypes.create_string_buffer(data, len(data))
        outbuf = ctypes.create_string_buffer(64)
        inptr = ctypes.c_char_p(ctypes.addressof(inbuf))
        outptr = ctypes.c_char_p(ctypes.addressof(outbuf))
        inleft = ctypes.c_size_t(len(data))
        outleft = ctypes.c_size_t(len(outbuf))
        rc = self._libc.iconv(self._cd, ctypes.byref(inptr), ctypes.byref(inleft),
                              ctypes.byref(outptr), ctypes.byref(outleft))
        if rc == ctypes.c_size_t(-1).value or inleft.value != 0:
            return None
        return outbuf.raw[:len(outbuf) - outleft.value]


def load_libc():
    libc = ctypes.CDLL(ctypes.util.find_library("c"), use_errno=True)
    libc.iconv_open.restype = ctypes.c_void_p
    libc.iconv_open.argtypes = [ctypes.c_char_p, ctypes.c_char_p]
    libc.iconv.restype = ctypes.c_size_t
    libc.iconv.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_void_p,
                           ctypes.c_void_p, ctypes.c_void_p]
    return libc


def glibc_version(libc):
    libc.gnu_get_libc_version.restype = ctypes.c_char_p
    return libc.gnu_get_libc_version().decode()


def opencc_version():
    try:
        out = subprocess.run(["dpkg-query", "-W", "-f=${Version}", "libopencc-data"],
                             capture_output=True, text=True, check=True)
        return out.stdout.strip()
    except (OSError, subprocess.CalledProcessError):
        return "unknown"


def read_st_characters(path):
    """Simplified character -> its Traditional forms, in OpenCC's order of preference."""
    table = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line:
                continue
            key, _, values = line.partition("\t")
            table[key] = values.split(" ")
    return table


def dump_st_characters(tmpdir):
    if not os.path.exists(OPENCC_ST):
        sys.exit(f"{OPENCC_ST} is missing: apt-get install opencc libopencc-data")
    out = os.path.join(tmpdir, "STCharacters.txt")
    subprocess.run(["opencc_dict", "-i", OPENCC_ST, "-o", out, "-f", "ocd2", "-t", "text"], check=True)
    return out


def build_table(gbk_to_utf8, utf8_to_big5, st):
    entries = []
    counts = {"same": 0, "folded": 0, "space": 0}
    for lead in LEADS:
        for trail in TRAILS:
            big5 = None
            utf8 = gbk_to_utf8.convert(bytes([lead, trail]))
            if utf8 is not None:
                char = utf8.decode("utf-8")
                big5 = utf8_to_big5.convert(utf8)
                if big5 is not None:
                    counts["same"] += 1
                else:
                    for candidate in st.get(char, []):
                        big5 = utf8_to_big5.convert(candidate.encode("utf-8"))
                        if big5 is not None:
                            counts["folded"] += 1
                            break
            if big5 is None or len(big5) != 2:
                counts["space"] += 1
                entries.append(BIG5_SPACE_ENTRY)
            else:
                entries.append(((big5[0] - 0x80) & 0xFF) | (big5[1] << 8))
    assert len(entries) == 24066
    return entries, counts


def write_table(path, entries, counts, versions):
    lines = [
        "// Generated by scripts/gen-gb2big5.py; do not edit. Run the script again to change it.",
        f"// Sources: glibc {versions['glibc']} iconv (GBK, BIG5), OpenCC STCharacters "
        f"(libopencc-data {versions['opencc']}).",
        f"// {counts['same']} codes keep their character, {counts['folded']} take a Traditional form, "
        f"{counts['space']} have no Big5 form (A1 40).",
        "",
        '#include "model/Gb2Big5.h"',
        "",
        "namespace rvnp4 {",
        "",
        "const std::array<std::uint16_t, kGb2Big5Entries> GB2BIG5_TAB = {",
    ]
    per_lead = len(TRAILS)
    for i, lead in enumerate(LEADS):
        lines.append(f"    // lead 0x{lead:02X}")
        row = entries[i * per_lead:(i + 1) * per_lead]
        for j in range(0, per_lead, 12):
            lines.append("    " + ", ".join(f"0x{v:04X}" for v in row[j:j + 12]) + ",")
    lines += ["};", "", "}  // namespace rvnp4", ""]
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--st-characters", help="OpenCC STCharacters as text (default: dumped from "
                        + OPENCC_ST + ")")
    parser.add_argument("--out", default=DEFAULT_OUT)
    args = parser.parse_args()

    libc = load_libc()
    gbk_to_utf8 = Iconv(libc, "UTF-8", "GBK")
    utf8_to_big5 = Iconv(libc, "BIG5", "UTF-8")
    with tempfile.TemporaryDirectory() as tmpdir:
        st_path = args.st_characters or dump_st_characters(tmpdir)
        st = read_st_characters(st_path)
    entries, counts = build_table(gbk_to_utf8, utf8_to_big5, st)
    write_table(args.out, entries, counts, {"glibc": glibc_version(libc), "opencc": opencc_version()})
    print(f"{args.out}: {len(entries)} entries; {counts}")


if __name__ == "__main__":
    main()
