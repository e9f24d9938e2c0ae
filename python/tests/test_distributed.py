"""rollcoater.distributed: sweeps and lists of cases on a Dask cluster of two
worker processes give the local table bit for bit, also when a worker dies."""

import os
import re
import subprocess
import sys
import textwrap

import numpy as np
import pytest

pd = pytest.importorskip("pandas")
pytest.importorskip("distributed")

import rollcoater  # noqa: E402
import rollcoater.distributed as rd  # noqa: E402
from distributed import Client, LocalCluster  # noqa: E402

# Dask 2022.12 on Debian 12 starts its event loop in a way newer tornado deprecates.
pytestmark = pytest.mark.filterwarnings("ignore:make_current is deprecated:DeprecationWarning")

# Complete cases and every kind of failure in one product (32 cases).
MIXED = dict(U2=[-10.0, 0.0, -50.0, -20.0], X2=[-4.0, -6.0, -0.001, -2.5], Mu=[0.05, 0.2])


def assert_same_frame(got, expected):
    """Equal row for row, the floats bit for bit (NaN, -0.0 and all)."""
    pd.testing.assert_frame_equal(got, expected, check_exact=True)
    for c in expected.columns:
        if expected[c].dtype.kind == "f":
            assert np.array_equal(got[c].to_numpy().view(np.uint64), expected[c].to_numpy().view(np.uint64)), c


@pytest.fixture(scope="module")
def client():
    with LocalCluster(n_workers=2, threads_per_worker=1, processes=True, dashboard_address=None) as cluster, \
            Client(cluster) as c:
        yield c


@pytest.mark.parametrize("chunk_size", [1, 5, 31, 32, 10_000])
def test_sweep_equals_the_local_sweep(client, chunk_size):
    assert_same_frame(rd.sweep(client, chunk_size=chunk_size, **MIXED), pd.DataFrame(rollcoater.sweep(**MIXED)))


def test_sweep_takes_what_the_local_sweep_takes(client):
    values = dict(U2=(u for u in (-5.0, -10.0)), X2=pd.Series([-3.0, -4.0]), R1=np.float32(10.0), Mu=range(1, 3))
    local = dict(U2=[-5.0, -10.0], X2=[-3.0, -4.0], R1=10.0, Mu=[1, 2])
    assert_same_frame(rd.sweep(client, chunk_size=3, **values), pd.DataFrame(rollcoater.sweep(**local)))
    for bad, error in [(dict(U2="-1"), TypeError), (dict(R9=1.0), TypeError), (dict(U2=[]), ValueError),
                       (dict(chunk_size=0), ValueError), (dict(chunk_size=1.5), TypeError)]:
        with pytest.raises(error):
            rd.sweep(client, **bad)


def test_solve_many_equals_the_local_call(client):
    columns = dict(U2=np.linspace(-1.0, -60.0, 23), X2=np.linspace(-0.5, -7.0, 23), Mu=0.1)
    expected = pd.DataFrame(rollcoater.solve_many(**columns))
    assert set(expected["status"]) > {"ok"}
    for chunk_size in (1, 4, 23, 100):
        assert_same_frame(rd.solve_many(client, columns, chunk_size=chunk_size), expected)
    frame = pd.DataFrame({k: v for k, v in columns.items() if k != "Mu"})
    assert_same_frame(rd.solve_many(client, frame, chunk_size=5),
                      pd.DataFrame(rollcoater.solve_many(**frame)))
    with pytest.raises(ValueError, match="same length"):
        rd.solve_many(client, dict(U2=[-1.0, -2.0], X2=[-1.0, -2.0, -3.0]))
    with pytest.raises(TypeError):
        rd.solve_many(client, [(-1.0, -2.0)])


@pytest.mark.parametrize("n", [None, np.linspace(0.5, 1.5, 17)])  # a column n only when given
def test_dask_frame_in_gives_a_dask_frame_out(client, n):
    dd = pytest.importorskip("dask.dataframe")
    frame = pd.DataFrame(dict(U2=np.linspace(-1.0, -40.0, 17), X2=np.linspace(-1.0, -6.0, 17)),
                         index=np.arange(100, 117))
    if n is not None:
        frame["n"] = n
    out = rd.solve_many(client, dd.from_pandas(frame, npartitions=3))
    assert isinstance(out, dd.DataFrame)
    expected = pd.DataFrame(rollcoater.solve_many(**frame)).set_axis(frame.index)
    assert_same_frame(out.compute(), expected)
    empty = dd.from_pandas(frame[:0], npartitions=1)
    assert list(rd.solve_many(client, empty).compute().columns) == list(expected.columns)


def test_monte_carlo_draws_the_same_numbers_on_the_cluster(client):
    from rollcoater import tolerance
    n = tolerance.CHUNK_SIZE + 5
    spread = dict(U2=(-10.0, 2.0), X2=(-4.5, 0.5))
    local = rollcoater.monte_carlo(n, seed=11, **spread)
    assert_same_frame(pd.DataFrame(rollcoater.monte_carlo(n, seed=11, client=client, **spread)), pd.DataFrame(local))
    streamed = rollcoater.monte_carlo(n, seed=11, client=client, summary_only=True, **spread)
    assert streamed.to_csv() == rollcoater.monte_carlo(n, seed=11, summary_only=True, **spread).to_csv()


def test_without_dask_the_import_names_the_package():
    script = "import sys; sys.modules['distributed'] = None\nimport rollcoater.distributed\n"
    p = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True)
    assert p.returncode != 0
    assert "ImportError: rollcoater.distributed needs" in p.stderr
    assert "python3-distributed" in p.stderr


# A worker that kills itself (SIGKILL, as the kernel's out-of-memory killer
# would) when it starts the middle slice while the marker file exists.
KILL_SCRIPT = textwrap.dedent('''
    import os, signal, sys
    import pandas as pd
    from distributed import Client, LocalCluster
    from distributed.diagnostics.plugin import WorkerPlugin
    import rollcoater, rollcoater.distributed as rd

    class KillOnMarker(WorkerPlugin):
        def __init__(self, marker, k):
            self.marker, self.k = marker, k

        def setup(self, worker):
            run, marker, k = rd._sweep_part, self.marker, self.k

            def part(kk, m, values):
                if kk == k:
                    try:
                        os.unlink(marker)
                    except FileNotFoundError:
                        pass
                    else:
                        open(marker + ".killed", "w").close()
                        os.kill(os.getpid(), signal.SIGKILL)
                return run(kk, m, values)

            rd._sweep_part = part

    if __name__ == "__main__":
        marker = sys.argv[1]
        values = dict(U2=[-10.0, 0.0, -50.0, -20.0], X2=[-4.0, -6.0, -0.001, -2.5], Mu=[0.05, 0.2])
        with LocalCluster(n_workers=2, threads_per_worker=1, processes=True, dashboard_address=None) as cluster, \\
                Client(cluster) as client:
            client.register_worker_plugin(KillOnMarker(marker, 9))
            open(marker, "w").close()
            got = rd.sweep(client, chunk_size=2, **values)  # 16 slices
        pd.testing.assert_frame_equal(got, pd.DataFrame(rollcoater.sweep(**values)), check_exact=True)
        print("rows", len(got), "killed", os.path.exists(marker + ".killed"), "marker", os.path.exists(marker))
''')

def without_restart_noise(stderr):
    """stderr without what the killed worker's restart leaves there (users see
    it as it is): the nanny's warnings, and the shutdown tracebacks of the
    restarted worker (distributed 2022.12's shuffle extension asserts when the
    worker closes, and the nanny kills it after a wait)."""
    kept, block = [], None
    for line in stderr.splitlines():
        if block is not None:
            block.append(line)
            if not line.startswith(" "):  # the exception that ends the traceback
                if not any("nanny.py" in b or "_worker_extension.py" in b for b in block):
                    kept.extend(block)
                block = None
        elif line.startswith("Traceback"):
            block = [line]
        elif not re.search(r" - distributed\.(nanny - WARNING - (Restarting worker|Worker process still alive after )"
                             r"|core - ERROR - $)", line) \
                and line != "Process Dask Worker process (from Nanny):":
            kept.append(line)
    return "\n".join(kept + (block or []))


def test_a_killed_worker_loses_no_rows_and_doubles_none(tmp_path):
    script = tmp_path / "kill_worker.py"
    script.write_text(KILL_SCRIPT)
    # The package this test imports, for the script and its workers.
    path = os.pathsep.join([os.path.dirname(os.path.dirname(rollcoater.__file__)), os.environ.get("PYTHONPATH", "")])
    p = subprocess.run([sys.executable, str(script), str(tmp_path / "marker")], capture_output=True, text=True,
                       timeout=300, cwd=tmp_path, env=dict(os.environ, PYTHONPATH=path))
    assert p.returncode == 0, p.stderr
    sys.stderr.write(without_restart_noise(p.stderr))
    assert p.stdout.split() == ["rows", "32", "killed", "True", "marker", "False"]


def test_a_frame_with_its_own_index_and_an_id_column_gives_what_the_local_call_gives(client):
    dd = pytest.importorskip("dask.dataframe")
    cases = pd.DataFrame({"id": ["a", "b", "c"], "U2": [-10.0, -20.0, 1.0], "X2": [-4.0, -3.0, -4.0]},
                         index=[7, 3, 11])
    local = rollcoater.solve_many(cases)
    assert list(local.index) == [7, 3, 11] and list(local.columns)[0] == "id"
    for chunk_size in (1, 2, 3):
        assert_same_frame(rd.solve_many(client, cases, chunk_size=chunk_size), local)
    assert_same_frame(rd.solve_many(client, dd.from_pandas(cases, npartitions=2, sort=False)).compute(), local)
    with pytest.raises(ValueError, match="'h0' .* input 'H0'"):
        rd.solve_many(client, cases.assign(h0=0.3))


def test_sweep_names_the_argument_at_fault_not_a_part_never_given(client):
    with pytest.raises(ValueError, match=r"sweep\(\) would run \d+ cases") as e:
        rd.sweep(client, U2=np.linspace(-1, -2, 10**6), X2=np.linspace(-1, -2, 10**6), max_bytes=10**18)
    assert "part" not in str(e.value)
    with pytest.raises(ValueError, match="argument X2 holds no values") as e:
        rd.sweep(client, U2=[-1.0], X2=[])
    assert "part" not in str(e.value)
    with pytest.raises(TypeError, match=r"sweep\(\) argument client must be a distributed.Client"):
        rd.sweep(1, U2=[-1.0])
