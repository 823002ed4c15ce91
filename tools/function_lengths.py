#!/usr/bin/env python3
"""Lengths of the C++ functions under the given folders (default: src).

A function is counted from the line of its name to the line of its closing brace;
"code lines" leave out blank lines and lines holding only a comment. Lambdas and local
classes count as part of the function around them. Prints the median and the 90th
percentile of both counts, the longest functions, and exits with status 1 when a
function has more code lines than --limit.

    python3 tools/function_lengths.py [--limit 45] [--top 10] [folder ...]
"""
import argparse
import pathlib
import re
import statistics
import sys

NOT_FUNCTIONS = re.compile(r"^\s*(namespace|class|struct|union|enum|extern)\b|=\s*$|\b(if|for|while|switch|catch|do)\s*\(")


def blank_out(text):
    """The text with comments, string and character literals replaced by blanks, line
    ends kept, so that braces inside them do not count."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i))
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        elif c == "R" and text.startswith('R"', i) and (i == 0 or not text[i - 1].isalnum()):
            open_end = text.find("(", i)
            delimiter = ")" + text[i + 2:open_end] + '"'
            j = text.find(delimiter, open_end) + len(delimiter)
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        elif c in "\"'" and not (c == "'" and i > 0 and text[i - 1].isalnum()):
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            out.append(" " * (j + 1 - i))
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def functions(path):
    """(name, first line, last line, code lines) of each function defined in the file."""
    source = path.read_text(encoding="utf-8")
    text = blank_out(source)
    code_line = [bool(line.strip()) for line in text.split("\n")]
    found = []
    depth = 0
    # For each open brace: whether it opens a function body, and where its header began.
    stack = []
    header_start = 0
    inside_function = 0
    for i, c in enumerate(text):
        if c in ";":
            if not inside_function:
                header_start = i + 1
        elif c == "{":
            header = text[header_start:i]
            is_function = (not inside_function and ")" in header
                           and not NOT_FUNCTIONS.search(header.strip()))
            stack.append((is_function, header_start))
            if is_function:
                inside_function += 1
            depth += 1
            if not inside_function:
                header_start = i + 1
        elif c == "}":
            depth -= 1
            is_function, start = stack.pop() if stack else (False, 0)
            if is_function:
                inside_function -= 1
                header = text[start:text.index("(", start)]
                first = text.count("\n", 0, start + len(header) - len(header.lstrip()))
                last = text.count("\n", 0, i)
                name = header.split()[-1] if header.split() else "?"
                code = sum(code_line[first:last + 1])
                found.append((name, first + 1, last + 1, code))
            if not inside_function:
                header_start = i + 1
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("folders", nargs="*", default=["src"])
    parser.add_argument("--limit", type=int, default=45)
    parser.add_argument("--top", type=int, default=10)
    args = parser.parse_args()
    rows = []
    for folder in args.folders:
        for path in sorted(pathlib.Path(folder).rglob("*")):
            if path.suffix in (".cpp", ".h"):
                rows += [(path, *f) for f in functions(path)]
    if not rows:
        print("no functions found")
        return 1
    spans = sorted(last - first + 1 for _, _, first, last, _ in rows)
    codes = sorted(code for *_, code in rows)
    tenth = lambda values: values[min(len(values) - 1, int(0.9 * len(values)))]
    print(f"{len(rows)} functions")
    print(f"lines:      median {statistics.median(spans):g}, 90th percentile {tenth(spans)}, longest {spans[-1]}")
    print(f"code lines: median {statistics.median(codes):g}, 90th percentile {tenth(codes)}, longest {codes[-1]}")
    for path, name, first, last, code in sorted(rows, key=lambda r: -r[4])[:args.top]:
        print(f"  {code:4} code lines, {last - first + 1:4} lines  {path}:{first}  {name}")
    over = [r for r in rows if r[4] > args.limit]
    for path, name, first, _, code in over:
        print(f"over {args.limit}: {path}:{first} {name} ({code} code lines)", file=sys.stderr)
    return 1 if over else 0


if __name__ == "__main__":
    sys.exit(main())
