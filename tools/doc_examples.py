#!/usr/bin/python3
"""Runs the examples of Markdown pages: every fenced ```sh and ```python block,
each alone in a fresh temporary folder with the built programs on PATH and the
built package on PYTHONPATH, at most TIMEOUT seconds. Blocks that install, open
windows or need a remote cluster are fenced as ```text and not run.

usage: doc_examples.py --bin DIR --python DIR [--interpreter EXE] PAGE.md...
Exit status 0 when every block ran and exited with 0; 1 otherwise."""

import argparse
import os
import re
import signal
import subprocess
import sys
import tempfile
from pathlib import Path

TIMEOUT = 60  # seconds a block may take
FENCE = re.compile(r"^```(\w*)\s*$")
RUN = {"sh", "python"}


def blocks(path):
    """(language, first line number, text) of each fenced block of the page."""
    language, start, body = None, 0, []
    for number, line in enumerate(Path(path).read_text(encoding="utf-8").splitlines(), 1):
        m = FENCE.match(line)
        if language is None and m:
            language, start, body = m.group(1), number + 1, []
        elif language is not None and line.rstrip() == "```":
            yield language, start, "\n".join(body) + "\n"
            language = None
        elif language is not None:
            body.append(line)
    if language is not None:
        raise SystemExit(f"{path}:{start - 1}: a fenced block that is never closed")


def run(language, text, env, interpreter):
    """(exit status or None for a timeout, output) of one block in a fresh folder."""
    with tempfile.TemporaryDirectory(prefix="doc-example-") as folder:
        script = Path(folder) / ("example.py" if language == "python" else "example.sh")
        script.write_text(text, encoding="utf-8")
        command = [interpreter, "-P", str(script)] if language == "python" else ["/bin/sh", "-e", str(script)]
        env = dict(env, HOME=folder, MPLCONFIGDIR=str(Path(folder) / "mpl"))
        # A session of its own, so that a timeout also ends the workers a block started.
        p = subprocess.Popen(command, cwd=folder, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                             text=True, start_new_session=True)
        try:
            out, _ = p.communicate(timeout=TIMEOUT)
            return p.returncode, out
        except subprocess.TimeoutExpired:
            os.killpg(p.pid, signal.SIGKILL)
            out, _ = p.communicate()
            return None, out


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bin", required=True, help="folder of the built programs")
    parser.add_argument("--python", required=True, help="folder of the built package")
    parser.add_argument("--interpreter", default="/usr/bin/python3")
    parser.add_argument("pages", nargs="+")
    a = parser.parse_args(argv)
    env = dict(os.environ, PATH=os.path.abspath(a.bin) + os.pathsep + os.environ.get("PATH", ""),
               PYTHONPATH=os.path.abspath(a.python), LC_ALL="C", MPLBACKEND="Agg", QT_QPA_PLATFORM="offscreen")
    failures = ran = 0
    for page in a.pages:
        for language, line, text in blocks(page):
            if language not in RUN:
                if language != "text":
                    print(f"{page}:{line}: a block fenced as '{language}': fence it as sh, python or text")
                    failures += 1
                continue
            ran += 1
            status, out = run(language, text, env, a.interpreter)
            if status != 0:
                failures += 1
                why = f"took more than {TIMEOUT} s" if status is None else f"exit status {status}"
                print(f"{page}:{line}: the {language} block {why}:\n{text}---\n{out}")
    print(f"{ran} examples run, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
