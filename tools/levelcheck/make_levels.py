#!/usr/bin/env python3
"""Turns the level grids of levels.txt into the records of data/Zentrik.dat.

Each level is ten rows of twelve cells (. empty, S stone, P prize, H hard, G green).
A record is sixty characters: for every row, six characters, each standing for the pair
of cells of columns 2j and 2j+1 by levelCharTable. Lines end in CR LF; a record that
begins or ends with a blank is written between double quotes, since the field reader
skips leading blanks and trims trailing ones of an unquoted field.

Usage: make_levels.py [levels.txt] [Zentrik.dat]
"""
import os
import sys

LEVEL_CHAR_TABLE = " !#:;<=>?@$%&'()*+-.abcde"
CELL_VALUES = {".": 0, "S": 1, "P": 2, "H": 3, "G": 4}
ROWS, COLUMNS = 10, 12


def read_grids(path):
    """Returns [(title, [row strings])] in file order."""
    levels = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\r\n")
            if line.startswith("#") or not line.strip():
                continue
            if line.startswith("="):
                levels.append((line[1:].strip(), []))
                continue
            if not levels:
                sys.exit(f"{path}:{number}: grid row before the first '= title' line")
            title, rows = levels[-1]
            if len(line) != COLUMNS or any(ch not in CELL_VALUES for ch in line):
                sys.exit(f"{path}:{number}: a row is {COLUMNS} cells of . S P H G: {line!r}")
            if len(rows) == ROWS:
                sys.exit(f"{path}:{number}: level '{title}' has more than {ROWS} rows")
            rows.append(line)
    for title, rows in levels:
        if len(rows) != ROWS:
            sys.exit(f"{path}: level '{title}' has {len(rows)} rows, not {ROWS}")
    return levels


def encode(rows):
    record = []
    for row in rows:
        for j in range(0, COLUMNS, 2):
            left, right = CELL_VALUES[row[j]], CELL_VALUES[row[j + 1]]
            record.append(LEVEL_CHAR_TABLE[5 * left + right])
    return "".join(record)


def field_text(record):
    if record.startswith(" ") or record.endswith(" "):
        return '"' + record + '"'
    return record


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    source = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "levels.txt")
    target = sys.argv[2] if len(sys.argv) > 2 else os.path.join(here, "..", "..", "data", "Zentrik.dat")
    levels = read_grids(source)
    if len(levels) < 50:
        sys.exit(f"{source}: {len(levels)} levels; the game plays 50")
    with open(target, "wb") as f:
        for _, rows in levels:
            record = encode(rows)
            assert len(record) == 60
            f.write(field_text(record).encode("ascii") + b"\r\n")
    print(f"wrote {len(levels)} records to {os.path.normpath(target)}")


if __name__ == "__main__":
    main()
