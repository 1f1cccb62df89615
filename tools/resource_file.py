"""What the line-based resource files have in common."""

import itertools
import sys
from dataclasses import dataclass
from pathlib import Path


@dataclass
class Line:
    path: Path
    number: int
    text: str

    def fail(self, message):
        sys.exit(f"{self.path}:{self.number}: error: {message}")


def read_lines(path):
    """The lines of a file that are neither blank nor comments."""
    numbered = enumerate(Path(path).read_text(encoding="utf-8").splitlines(), 1)
    return [Line(Path(path), n, text.strip()) for n, text in numbered if text.strip() and not text.startswith("#")]


def assign_ids(entries, first_free):
    """Maps names to ids, given (line, id or "-", name). Open ids count up from `first_free`."""
    ids, taken = {}, set()
    fixed = {int(given, 0) for _, given, _ in entries if given != "-"}
    open_ids = (number for number in itertools.count(first_free) if number not in fixed)
    for line, given, name in entries:
        number = next(open_ids) if given == "-" else int(given, 0)
        if name in ids or number in taken:
            line.fail(f"{name if name in ids else number} is used twice")
        ids[name] = number
        taken.add(number)
    return ids


def write_header(path, namespace, ids, more=(), named=False):
    """Writes `namespace::Name` constants, and those of each further (namespace, ids, comment) of `more`, which also
    lists them all as `namespace::kEvery`. `named` lists the first ones' names as `namespace::kNames`, for a build tool
    to name an id in its errors. An unchanged header is left alone, which spares a rebuild."""
    text = "// Generated.\n#pragma once\n\n#include <cstdint>\n"
    for name, numbers, comment in [(namespace, ids, None), *more]:
        names = "".join(f"  {key} = {number},\n" for key, number in numbers.items())
        text += f"\n/// {comment}\n" if comment else "\n"
        text += f"namespace {name} {{\nenum : uint16_t {{\n{names}}};\n"
        if comment:
            text += f"inline constexpr uint16_t kEvery[] = {{{', '.join(numbers)}}};\n"
        if named and name == namespace:
            pairs = "".join(f'    {{{key}, "{key}"}},\n' for key in numbers)
            text += "struct Named {\n  uint16_t id;\n  const char* name;\n};\n"
            text += f"inline constexpr Named kNames[] = {{\n{pairs}}};\n"
        text += "}\n"
    path = Path(path)
    if not path.exists() or path.read_text() != text:
        path.write_text(text)
