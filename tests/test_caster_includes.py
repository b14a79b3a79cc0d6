"""Every binding source that names DateTime, TimeDelta or DateTimeArray sees
their casters (src/bindings/constructed_values.hpp).

A type_caster specialisation that one translation unit sees and another does
not gives two different conversions of the same type in one program: the
linker keeps one of them, and the check against instances made without their
constructor may silently go (undefined behaviour by the one-definition rule).
The compiler cannot catch it, so this reads the sources: each file whose code
(comments and string literals aside) names one of the three types must reach
the caster header through its own project includes."""

import pathlib
import re

import pytest

SRC = pathlib.Path(__file__).resolve().parent.parent / "src"
CASTERS = "bindings/constructed_values.hpp"
BINDING_SOURCES = sorted(p for d in SRC.glob("bindings*") for p in d.iterdir()
                         if p.suffix in (".hpp", ".cpp"))
CONVERTED = re.compile(r"\b(DateTime|TimeDelta|DateTimeArray)\b")
PROJECT_INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
# Comments and string literals, which may name the types without using them.
NOT_CODE = re.compile(r'//[^\n]*|/\*.*?\*/|R"\((?:.|\n)*?\)"|"(?:\\.|[^"\\\n])*"', re.DOTALL)


def code_of(path):
    text = path.read_text()
    includes = PROJECT_INCLUDE.findall(text)
    return NOT_CODE.sub(" ", text), includes


def reached(path):
    """The project headers that path includes, directly or through others."""
    seen, todo = set(), list(code_of(path)[1])
    while todo:
        name = todo.pop()
        if name in seen or not (SRC / name).is_file():
            continue
        seen.add(name)
        todo.extend(code_of(SRC / name)[1])
    return seen


@pytest.mark.parametrize("path", BINDING_SOURCES, ids=lambda p: str(p.relative_to(SRC)))
def test_binding_sources_that_convert_instants_include_their_casters(path):
    if path == SRC / CASTERS or not CONVERTED.search(code_of(path)[0]):
        return
    assert CASTERS in reached(path), (
        f"{path.relative_to(SRC)} names DateTime, TimeDelta or DateTimeArray but does not "
        f'include "{CASTERS}"')


INSTANTS_CASTER = "bindings_numpy/instants_caster.hpp"
NAMES_INSTANTS = re.compile(r"\bInstants\b")
PYBIND11_INCLUDE = re.compile(r"^\s*#\s*include\s+<pybind11/", re.MULTILINE)


def uses_pybind11(path):
    return any(PYBIND11_INCLUDE.search((SRC / name).read_text())
               for name in reached(path) | {str(path.relative_to(SRC))})


@pytest.mark.parametrize("path", BINDING_SOURCES, ids=lambda p: str(p.relative_to(SRC)))
def test_numpy_binding_sources_that_convert_instants_include_its_caster(path):
    # epochra_numpy.Instants has a caster of its own, with the same check.
    if path == SRC / INSTANTS_CASTER or not NAMES_INSTANTS.search(code_of(path)[0]):
        return
    if not uses_pybind11(path):
        return  # the value alone (bindings_numpy/instants.*), never converted
    assert INSTANTS_CASTER in reached(path), (
        f'{path.relative_to(SRC)} names Instants but does not include "{INSTANTS_CASTER}"')


@pytest.mark.parametrize("name, converts", [
    ("bindings/float_list.hpp", True),      # reached the types through the core header only
    ("bindings/numpy_matrices.hpp", True),     # likewise
    ("bindings/instant_list.hpp", True),
    ("bindings/list_index.hpp", False),       # names DateTimeArray in a comment only
    ("bindings_numpy/module.cpp", False),     # in comments and a docstring only
])
def test_the_check_reads_code_not_comments_or_strings(name, converts):
    assert bool(CONVERTED.search(code_of(SRC / name)[0])) == converts
    assert CASTERS not in reached(SRC / "array" / "date_time_array.hpp")
