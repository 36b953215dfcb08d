#!/usr/bin/python3
"""RenameFont.py SOURCE TARGET FAMILY

Writes the font SOURCE to TARGET under the family name FAMILY. Every name record that carries the
old family (family, full name, unique id, PostScript name) carries the new one instead, spaces
dropped where the record has none. The font's licence asks that a modified font no longer use
its reserved name; to the program, the new name means no installed font can stand in for it.
"""
import sys

from fontTools.ttLib import TTFont


def main(source, target, family):
    font = TTFont(source, recalcTimestamp=False)
    names = font["name"]
    old = names.getDebugName(16) or names.getDebugName(1)
    if not old:
        sys.exit(f"{source}: no family name")
    for record in names.names:
        if record.nameID in (0, 7, 13, 14):  # copyright, trademark and licence stay as they are
            continue
        text = record.toUnicode()
        renamed = text.replace(old, family).replace(old.replace(" ", ""), family.replace(" ", ""))
        if renamed != text:
            record.string = renamed
    font.save(target)


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__.strip().splitlines()[0])
    main(*sys.argv[1:])
