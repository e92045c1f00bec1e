#!/usr/bin/python3
"""Cuts a font down to the characters the page can ask it for: those of the Windows character
set, which every text of the program is in (the drawing layer maps its bytes to Unicode). The
outlines, metrics and hinting of those glyphs stay as they are, so they rasterize the same.

usage: cut_font.py FONT OUTPUT
"""
import sys

from fontTools import subset


def windows_characters():
    codes = set()
    for byte in range(0x20, 0x100):
        try:
            codes.add(ord(bytes([byte]).decode("cp1252")))
        except UnicodeDecodeError:
            pass  # 0x81, 0x8D, 0x8F, 0x90 and 0x9D name no character
    return sorted(codes)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip().splitlines()[-1])
    font, output = sys.argv[1:]
    unicodes = ",".join("U+%04X" % c for c in windows_characters())
    subset.main([font, "--unicodes=" + unicodes, "--output-file=" + output,
                 "--layout-features=*", "--name-IDs=*", "--notdef-outline",
                 "--glyph-names", "--legacy-kern", "--hinting",
                 "--drop-tables+=FFTM"])  # FontForge's time stamps, of no use here


if __name__ == "__main__":
    main()
