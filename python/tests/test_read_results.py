"""read_results(): a results file back as numbers, and the files it refuses."""

import numpy as np
import pytest

import rollcoater

NAMES = ["R1", "R2", "U1", "U2", "H0", "X2", "Mu"]


def test_golden_file(tmp_path, golden_default):
    path = tmp_path / "golden.txt"
    path.write_bytes(golden_default)
    r = rollcoater.read_results(path)
    assert [r[n] for n in NAMES] == [10.0, 5.0, 50.0, -10.0, 0.25, -4.0, 0.05]
    assert r["decimal_mark"] == "."
    assert (r["x"][0], r["P"][0], r["dPdx"][0], r["H"][0]) == (-4.0, -2.91e-07, 1.14, 3.077)
    assert r["U"][0].tolist()[:2] == [50.0, 34.26] and r["U"][0][-1] == -10.0
    assert (r["Qr"], r["Hr"]) == (6.3148, 0.1263)
    assert r["inlet_j"].tolist() == list(range(21))
    assert (r["inlet_y"][20], r["inlet_U"][0], r["inlet_U"][20]) == (3.077, 50.0, -10.0)


@pytest.mark.parametrize("case", [{}, dict(R1=50.0, R2=50.0, X2=-40.0), dict(U2=-33.0, Mu=1.5, H0=0.02)])
@pytest.mark.parametrize("mark", [".", ","])
def test_what_write_wrote(tmp_path, case, mark):
    s = rollcoater.solve(**case)
    s.write(tmp_path / "r.txt", decimal_mark=mark)
    r = rollcoater.read_results(str(tmp_path / "r.txt"))
    assert r["decimal_mark"] == mark
    shapes = {k: r[k].shape for k in ("x", "P", "dPdx", "H", "U", "inlet_j", "inlet_y", "inlet_U")}
    n = s.N + 1
    assert shapes == dict(x=(n,), P=(n,), dPdx=(n,), H=(n,), U=(n, 11), inlet_j=(21,), inlet_y=(21,),
                          inlet_U=(21,))
    # The file shows x, the velocities and the inputs with a fixed number of
    # decimals, P and dP/dx with three significant digits.
    assert np.all(np.abs(r["x"] - s.x) <= 0.005 + 1e-12)
    assert np.all(np.abs(r["H"] - s.H) <= 0.0005 + 1e-12)
    assert np.all(np.abs(r["U"] - s.U[:, ::2]) <= 0.005 + 1e-12)
    for k, a in (("P", s.P), ("dPdx", s.dPdx)):
        assert np.all(np.abs(r[k] - a) <= 0.005 * np.abs(a) + 1e-300), k
    assert np.allclose(r["inlet_U"], s.U[0], atol=0.005 + 1e-12, rtol=0)
    assert r["Qr"] == pytest.approx(s.Qr, abs=5e-5) and r["Hr"] == pytest.approx(s.Hr, abs=5e-6)
    for name in NAMES:
        assert r[name] == pytest.approx(getattr(s, name), abs=5e-4)


def test_files_it_refuses(tmp_path, golden_default):
    with pytest.raises(FileNotFoundError):
        rollcoater.read_results(tmp_path / "missing.txt")
    with pytest.raises(IsADirectoryError):
        rollcoater.read_results(tmp_path)

    cut = tmp_path / "cut.txt"
    cut.write_bytes(golden_default[: golden_default.index(b"[SIMULATION RESULTS]")])
    with pytest.raises(rollcoater.ResultsFileError) as info:
        rollcoater.read_results(cut)
    assert info.value.ends_early and info.value.line > 0
    assert info.value.filename == str(cut)
    assert str(info.value).startswith(str(cut) + ": ")

    other = tmp_path / "other.txt"
    other.write_bytes(golden_default.replace(b"[INPUT DATA]", b"[INPUT DAT]"))
    with pytest.raises(ValueError) as info:
        rollcoater.read_results(other)
    assert isinstance(info.value, rollcoater.ResultsFileError)
    assert not info.value.ends_early and info.value.line == 2


def test_only_regular_files_of_at_most_16_mib(tmp_path, golden_default):
    # A FIFO without a writer or a device is refused at once: never waited for, never read.
    import os
    import signal

    fifo = tmp_path / "fifo"
    os.mkfifo(fifo)
    big = tmp_path / "big.txt"
    big.write_bytes(golden_default.ljust((16 << 20) + 1, b" "))
    signal.alarm(10)  # a reader that blocks fails the test instead of hanging it
    try:
        not_regular = "something that is not a regular file"
        for path, found in ((fifo, not_regular), ("/dev/zero", not_regular),
                            (big, "a larger file")):
            with pytest.raises(rollcoater.ResultsFileError) as info:
                rollcoater.read_results(path)
            assert str(info.value) == f"{path}: expected " + (
                "a results file (at most 16 MiB)" if path == big else "a results file") + ", found " + found
            assert info.value.line == 0 and not info.value.ends_early
    finally:
        signal.alarm(0)
    # Text with no line break at all is no results file, not one being written.
    big.write_bytes(b"not a results file")
    with pytest.raises(rollcoater.ResultsFileError) as info:
        rollcoater.read_results(big)
    assert info.value.line == 1 and not info.value.ends_early
