#!/usr/bin/python3
"""Writes a copy of a TrueType font without what the page's text drawing never reads.

slim-font.py IN.ttf OUT.ttf

Every glyph, its outline, its hinting and the kerning table stay, so text looks as on the
desktop. Left out: the glyph names (the text is drawn by character, never by glyph name), and
the OpenType layout and maths tables, which only a text shaper reads; the page's SDL_ttf is
built without one and kerns from the kerning table.
"""
import sys

from fontTools.ttLib import TTFont

UNREAD_TABLES = ("GPOS", "GSUB", "GDEF", "MATH", "FFTM")


def main():
    font = TTFont(sys.argv[1])
    for table in UNREAD_TABLES:
        if table in font:
            del font[table]
    font["post"].formatType = 3.0  # no glyph names
    font.save(sys.argv[2])


if __name__ == "__main__":
    main()
