"""The table of results is the one place that names results and spells their
units: every surface that shows a result reads it, and no source file spells
a result's unit on its own."""

import ast
import re
from pathlib import Path

import numpy as np
import pytest

import rollcoater
from rollcoater import _args, _rollcoater

ROOT = Path(__file__).resolve().parents[2]
UNITS = {unit for _, unit, ascii_unit, *_ in _rollcoater.RESULTS for unit in (unit, ascii_unit)} - {""}


def test_the_tables_columns_are_the_inputs_then_status_message_and_the_results():
    assert _rollcoater.COLUMNS == (*_args.INPUTS, "status", "message", *_args.RESULTS)
    table = rollcoater.sweep(U2=[-10.0, 1.0])
    assert list(table)[-len(_args.RESULTS):] == list(_args.RESULTS)
    for name in _args.RESULTS:
        assert table[name].dtype == (np.int64 if name in _args.COUNTS else np.float64), name
    assert set(_args.QUANTITIES) <= set(_args.RESULTS)
    assert set(rollcoater.tolerance.QUANTITIES) <= set(_args.RESULTS)


def test_solution_attributes_and_docstrings_come_from_the_table():
    s = rollcoater.solve()
    for name, unit, ascii_unit, description, count, *_ in _rollcoater.RESULTS:
        assert isinstance(getattr(s, name), int if count else float), name
        doc = getattr(rollcoater.Solution, name).__doc__
        assert doc.lower().startswith(description.lower()), name
        assert doc.endswith(f", {ascii_unit}." if ascii_unit else "."), name
    for name, _, _, description in _rollcoater.INPUTS:
        assert getattr(rollcoater.Solution, name).__doc__.lower().startswith(description.lower()), name


def test_the_stub_says_what_the_module_says():
    tree = ast.parse(Path(rollcoater.__file__).with_name("__init__.pyi").read_text())
    solution = next(n for n in tree.body if isinstance(n, ast.ClassDef) and n.name == "Solution")
    docs = {f.name: ast.get_docstring(f) for f in solution.body if isinstance(f, ast.FunctionDef)}
    for name in (*_args.INPUTS, *_args.RESULTS):
        assert docs[name] == getattr(rollcoater.Solution, name).__doc__, name
    literals = {t.targets[0].id: [ast.literal_eval(e) for e in t.value.slice.elts] for t in tree.body
                if isinstance(t, ast.Assign) and isinstance(t.value, ast.Subscript)
                and getattr(t.value.value, "id", "") == "Literal"}
    assert tuple(literals["TargetQuantity"]) == _args.QUANTITIES
    assert tuple(literals["VariedInput"]) == _args.VARIED
    assert tuple(literals["InputName"]) == _args.INPUTS and tuple(literals["ResultName"]) == _args.RESULTS


def test_the_notebook_view_shows_the_tables_units():
    html = rollcoater.solve()._repr_html_()
    cells = re.findall(r"<th style='text-align:left'>([^<]*)</th><td[^>]*>[^<]*</td><td>([^<]*)</td>", html)
    assert {n for n, _ in cells} == {*_args.INPUTS, *_args.RESULTS}
    for name, unit in cells:
        assert unit == (_args.RESULT_UNITS.get(name) if name in _args.RESULTS else _args.UNITS[name]), name


# The results file keeps its own labels ("cm3/s.cm"); everything else spells a
# unit of flow per width as the table does.
LABELS = Path("report/results_labels.h")
FLOW_UNIT = re.compile(r"cm(3|³|\\u00b3|\^3)/s")


def sources():
    for folder in ("model", "report", "app", "cli", "ui", "viewer", "python", "tools", "bench", "fuzz", "examples"):
        for path in sorted((ROOT / folder).rglob("*")):
            if path.suffix in {".h", ".cpp", ".py", ".pyi", ".sh"} and "tests" not in path.relative_to(ROOT).parts:
                yield path.relative_to(ROOT)


@pytest.mark.skipif(not (ROOT / "model" / "result_quantities.h").exists(), reason="needs the source tree")
def test_no_source_spells_a_unit_the_table_does_not_give():
    table = sorted(UNITS | {u.replace("³", "\\u00b3") for u in UNITS}, key=len, reverse=True)
    spelt = []
    for p in sources():
        if p == LABELS:
            continue
        for i, line in enumerate((ROOT / p).read_text(encoding="utf-8", errors="replace").splitlines()):
            rest = line
            for unit in table:
                rest = rest.replace(unit, "")
            if FLOW_UNIT.search(rest):
                spelt.append(f"{p}:{i + 1}: {line.strip()}")
    assert spelt == []
