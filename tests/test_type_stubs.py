"""The type stubs (epochra-stubs/__init__.pyi) describe the module exactly.

mypy's stubtest finds names missing on either side, but it cannot read the
signatures of compiled functions.  pybind11 writes each signature as the
first line of the docstring, so the tests below hold every stub signature and
attribute type against those, and a small program checked by mypy --strict
shows that the stubs give users the types they expect."""

import ast
import pathlib
import re
import subprocess
import sys
import sysconfig

import pytest

import epochra

ROOT = pathlib.Path(__file__).resolve().parent.parent
STUB = ROOT / "epochra-stubs" / "__init__.pyi"
CLASSES = ("DateTime", "TimeDelta", "DateTimeArray")
SAMPLES = {"DateTime": epochra.DateTime(2020, 1, 1), "TimeDelta": epochra.TimeDelta(),
           "DateTimeArray": epochra.DateTimeArray([])}

# Where the stub deliberately says more than the compiled signature: the
# array takes any sequence of instants (not str or bytes), which pybind11
# spells list[...].
WIDENED = {("DateTimeArray.__init__", "list[DateTime]"): "Sequence[DateTime] | DateTimeArray"}


def run(args, cwd):
    return subprocess.run([sys.executable, "-m", *args], cwd=cwd, capture_output=True, text=True)


def test_stubtest_passes(tmp_path):
    result = run(["mypy.stubtest", "epochra"], tmp_path)
    assert result.returncode == 0, result.stdout + result.stderr
    assert "Success: no issues found in 1 module" in result.stdout


def test_the_installed_stubs_are_the_ones_in_the_source_tree():
    site = pathlib.Path(sysconfig.get_paths()["platlib"])
    module_dir = pathlib.Path(epochra.__file__).parent
    if module_dir != site:
        pytest.skip(f"epochra was imported from {module_dir}, not installed (make sanitize)")
    assert (site / "epochra-stubs" / "__init__.pyi").read_text() == STUB.read_text()
    assert (site / "epochra-stubs" / "py.typed").is_file()
    assert (module_dir / "epochra.pyi").read_text() == STUB.read_text()


# --- signatures -------------------------------------------------------------


def split_top_level(text):
    """Split at commas outside brackets."""
    parts, depth, start = [], 0, 0
    for i, c in enumerate(text):
        depth += c == "["
        depth -= c == "]"
        if c == "," and depth == 0:
            parts.append(text[start:i].strip())
            start = i + 1
    if text[start:].strip():
        parts.append(text[start:].strip())
    return parts


def stub_spelling(runtime_type):
    text = runtime_type.replace("numpy.ndarray[numpy.float64[3, 3]]", "NDArray[numpy.float64]")
    return re.sub(r"\bepochra\.", "", text)


def runtime_signatures(qualname, function):
    """The compiled signatures in stub form, one per overload, from the docstring."""
    lines = function.__doc__.splitlines()
    name = qualname.rsplit(".", 1)[-1]
    if "Overloaded function." in lines[:2]:
        texts = [re.sub(r"^\d+\. ", "", line) for line in lines if re.match(r"^\d+\. ", line)]
    else:
        texts = [lines[0]]
    out = []
    for text in texts:
        match = re.fullmatch(rf"{re.escape(name)}\((.*)\) -> (.+)", text)
        assert match, text
        params, positional_only = [], False
        for part in split_top_level(match.group(1)):
            pname, _, rest = part.partition(": ")
            if pname == "self":
                continue
            ptype, _, default = rest.partition(" = ")
            ptype = stub_spelling(ptype)
            ptype = WIDENED.get((qualname, ptype), ptype)
            if re.fullmatch(r"arg\d+", pname):   # registered without a keyword name
                params.append(ptype)
                positional_only = True
            else:
                params.append(f"{pname}: {ptype}" + (f" = {default}" if default else ""))
        if positional_only:
            params.append("/")
        out.append(f"({', '.join(params)}) -> {stub_spelling(match.group(2))}")
    return out


def stub_signature(node):
    a = node.args
    params = [ast.unparse(p.annotation) for p in a.posonlyargs if p.arg != "self"]
    if params:
        params.append("/")
    defaults = [None] * (len(a.args) - len(a.defaults)) + list(a.defaults)
    for p, default in zip(a.args, defaults):
        if p.arg == "self":
            continue
        text = f"{p.arg}: {ast.unparse(p.annotation)}"
        params.append(text + (f" = {ast.unparse(default)}" if default is not None else ""))
    return f"({', '.join(params)}) -> {ast.unparse(node.returns)}"


def is_type_check_only(node):
    return any(ast.unparse(d) == "type_check_only" for d in node.decorator_list)


def stub_contents():
    """{qualified name: [signatures]} for functions, {qualified name: type} for attributes,
    and the names declared for type checkers only."""
    tree = ast.parse(STUB.read_text())
    functions, attributes, checker_only = {}, {}, set()
    for node in tree.body:
        if isinstance(node, ast.FunctionDef):
            functions.setdefault(node.name, []).append(stub_signature(node))
        elif isinstance(node, ast.ClassDef) and node.name in CLASSES:
            for item in node.body:
                if isinstance(item, ast.FunctionDef) and is_type_check_only(item):
                    checker_only.add(f"{node.name}.{item.name}")
                elif isinstance(item, ast.FunctionDef):
                    functions.setdefault(f"{node.name}.{item.name}", []).append(
                        stub_signature(item))
                elif isinstance(item, ast.AnnAssign):
                    attributes[f"{node.name}.{item.target.id}"] = ast.unparse(item.annotation)
    return functions, attributes, checker_only


def runtime_functions():
    out = {name: getattr(epochra, name) for name in dir(epochra)
           if not name.startswith("_") and name not in CLASSES}
    for cls_name in CLASSES:
        for name, member in vars(getattr(epochra, cls_name)).items():
            if callable(member) and (not name.startswith("_") or name in (
                    "__init__", "__repr__", "__str__", "__add__", "__sub__", "__getitem__",
                    "__len__")):
                out[f"{cls_name}.{name}"] = member
    return out


STUB_FUNCTIONS, STUB_ATTRIBUTES, CHECKER_ONLY = stub_contents()
RUNTIME_FUNCTIONS = runtime_functions()


def test_the_stubs_declare_exactly_the_runtime_functions():
    assert sorted(STUB_FUNCTIONS) == sorted(RUNTIME_FUNCTIONS)


def test_the_one_checker_only_declaration_stands_for_iteration_by_index():
    # Type checkers know iteration only through __iter__; the array iterates
    # through __getitem__ and IndexError.
    assert CHECKER_ONLY == {"DateTimeArray.__iter__"}
    assert not hasattr(epochra.DateTimeArray, "__iter__")
    day = epochra.linspace(epochra.DateTime(2020, 1, 1), epochra.DateTime(2020, 1, 2), 3)
    assert [str(d) for d in day] == ["2020-1-1 0:0:0.0", "2020-1-1 12:0:0.0", "2020-1-2 0:0:0.0"]


@pytest.mark.parametrize("qualname", sorted(RUNTIME_FUNCTIONS))
def test_stub_signature_matches_the_compiled_one(qualname):
    assert STUB_FUNCTIONS.get(qualname) == runtime_signatures(qualname,
                                                              RUNTIME_FUNCTIONS[qualname])


def test_stub_attributes_are_the_runtime_properties_with_their_value_types():
    runtime = {}
    for cls_name in CLASSES:
        for name, member in vars(getattr(epochra, cls_name)).items():
            if isinstance(member, property):
                runtime[f"{cls_name}.{name}"] = type(getattr(SAMPLES[cls_name], name)).__name__
    assert STUB_ATTRIBUTES == runtime


# --- the stubs as a user's type checker sees them ---------------------------

USAGE = ROOT / "tests" / "stub_usage.py"


def test_mypy_strict_accepts_typical_use_and_refuses_misuse(tmp_path):
    # stub_usage.py asserts the inferred types, and marks each misuse with the
    # error code mypy must report there; --warn-unused-ignores turns a misuse
    # that is not refused into an error.
    result = run(["mypy", "--strict", "--warn-unused-ignores", "--no-error-summary",
                  "--cache-dir", str(tmp_path / "cache"), str(USAGE)], tmp_path)
    assert result.returncode == 0, result.stdout + result.stderr


def test_the_usage_program_runs():
    result = subprocess.run([sys.executable, str(USAGE)], capture_output=True, text=True)
    assert result.returncode == 0, result.stderr
