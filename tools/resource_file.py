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


@dataclass
class IdSet:
    """Ids that a header names as `namespace::Name`. Ids of a `kind` have that type, so that an id of one kind does
    not pass for another; without one they are plain numbers. `listed` lists them all as `namespace::kEvery`, and
    `named` gives their names as `namespace::kNames`, for a build tool to name an id in its errors, and `fixed` lists
    as `namespace::kFixed` the names whose ids were given, which no later line moves."""

    namespace: str
    ids: dict
    kind: str = None
    comment: str = None
    listed: bool = False
    named: bool = False
    fixed: tuple = None


@dataclass
class IdKind:
    """The type of a kind of id, and what its ids are."""

    name: str
    comment: str


def write_header(path, sets, kinds=()):
    """Writes the ids of `sets`, after a type for each of `kinds`: an enum class of no values of its own, with `HiiId`
    to give an id's number where a protocol takes one. An unchanged header is left alone, which spares a rebuild."""
    text = "// Generated.\n#pragma once\n\n#include <cstdint>\n"
    for kind in kinds:
        text += f"\n/// {kind.comment}\nenum class {kind.name} : uint16_t {{}};\n"
        text += f"constexpr uint16_t HiiId({kind.name} id) {{ return static_cast<uint16_t>(id); }}\n"
    for ids in sets:
        text += f"\n/// {ids.comment}\n" if ids.comment else "\n"
        text += f"namespace {ids.namespace} {{\n"
        if ids.kind:
            text += "".join(f"inline constexpr {ids.kind} {key}{{{number}}};\n" for key, number in ids.ids.items())
        else:
            names = "".join(f"  {key} = {number},\n" for key, number in ids.ids.items())
            text += f"enum : uint16_t {{\n{names}}};\n"
        if ids.listed:
            text += f"inline constexpr {ids.kind or 'uint16_t'} kEvery[] = {{{', '.join(ids.ids)}}};\n"
        if ids.named:
            pairs = "".join(f'    {{{number}, "{key}"}},\n' for key, number in ids.ids.items())
            text += "struct Named {\n  uint16_t id;\n  const char* name;\n};\n"
            text += f"inline constexpr Named kNames[] = {{\n{pairs}}};\n"
        if ids.fixed is not None:
            text += f"inline constexpr {ids.kind or 'uint16_t'} kFixed[] = {{{', '.join(ids.fixed)}}};\n"
        text += "}\n"
    path = Path(path)
    if not path.exists() or path.read_text() != text:
        path.write_text(text)
