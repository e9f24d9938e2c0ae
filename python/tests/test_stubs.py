"""The type stubs beside the module name what the module has, and no more."""

import ast
import inspect
from pathlib import Path

import rollcoater



def stub_tree():
    path = Path(rollcoater.__file__).with_name("__init__.pyi")
    return ast.parse(path.read_text())


def defined_names(body):
    names = set()
    for node in body:
        if isinstance(node, (ast.FunctionDef, ast.ClassDef)):
            names.add(node.name)
        elif isinstance(node, ast.AnnAssign):
            names.add(node.target.id)
        elif isinstance(node, ast.Assign):
            names.update(t.id for t in node.targets)
    return names


def test_module_names():
    public = {n for n in dir(rollcoater) if not n.startswith("_")} | {"__version__"}
    assert defined_names(stub_tree().body) == public
    assert set(rollcoater.__all__) | {"__version__"} == public


def test_solution_members_and_function_parameters():
    tree = stub_tree()
    classes = {n.name: n for n in tree.body if isinstance(n, ast.ClassDef)}
    members = {n for n in dir(rollcoater.Solution) if not n.startswith("_")}
    stub_members = defined_names(classes["Solution"].body)
    assert {n for n in stub_members if not n.startswith("_")} == members
    assert {"__eq__", "__hash__"} <= stub_members and rollcoater.Solution.__hash__ is None
    # Summary, complete: its constructor and every public member.
    summary = defined_names(classes["Summary"].body)
    assert {n for n in summary if not n.startswith("_")} == \
        {n for n in dir(rollcoater.Summary) if not n.startswith("_")} | {"samples", "stats", "failures", "resolution",
                                                                          "entropy"}
    assert "__init__" in summary
    functions = {n.name: n for n in tree.body if isinstance(n, ast.FunctionDef)}
    solve = functions["solve"].args
    assert [a.arg for a in solve.args] == ["R1", "R2", "U1", "U2", "H0", "X2", "Mu", "n"]
    assert [ast.literal_eval(d) for d in solve.defaults] == [10.0, 5.0, 50.0, -10.0, 0.25, -4.0, 0.05, 1.0]
    solve_for = functions["solve_for"].args
    assert [a.arg for a in solve_for.args] == ["quantity", "target", "vary", "bracket"]
    assert [ast.literal_eval(d) for d in solve_for.kw_defaults] == \
        [ast.literal_eval(d) for d in solve.defaults] + [1e-10, 0.0]
    # Every function's parameters in the stub are those of its run-time signature.
    for name, node in functions.items():
        a = node.args
        stub = [p.arg for p in a.posonlyargs + a.args] + [p.arg for p in a.kwonlyargs]
        assert stub == list(inspect.signature(getattr(rollcoater, name)).parameters), name


def test_dict_keys(tmp_path):
    tree = stub_tree()
    table = next(n for n in tree.body if isinstance(n, ast.Assign) and n.targets[0].id == "SweepTable")
    assert [ast.literal_eval(k) for k in table.value.args[1].keys] == list(rollcoater.sweep())
    results = next(n for n in tree.body if isinstance(n, ast.ClassDef) and n.name == "ResultsFile")
    rollcoater.solve().write(tmp_path / "r.txt")
    assert [n.target.id for n in results.body if isinstance(n, ast.AnnAssign)] == \
        list(rollcoater.read_results(tmp_path / "r.txt"))
