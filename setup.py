"""Builds the package rollcoater with the project's CMake build: the target
rollcoater_python (the extension rollcoater._rollcoater) with the project's
flags, in build-python/ (never build/, the programs' build folder)."""

import os
import re
import subprocess
import sys
from pathlib import Path

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

SOURCE = Path(__file__).resolve().parent
BUILD = SOURCE / "build-python"
BUILD.mkdir(exist_ok=True)


def project_version():
    """The version of project(rollcoater VERSION ...) in CMakeLists.txt."""
    text = (SOURCE / "CMakeLists.txt").read_text()
    return re.search(r"project\(rollcoater\s+VERSION\s+([0-9.]+)", text).group(1)


class CMakeExtension(Extension):
    def __init__(self, name):
        super().__init__(name, sources=[])


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        package_dir = Path(self.get_ext_fullpath(ext.name)).resolve().parent.parent
        cmake_build = BUILD / f"cmake-{sys.implementation.cache_tag}"
        configure = [
            "cmake", "-S", str(SOURCE), "-B", str(cmake_build),
            f"-DPython3_EXECUTABLE={sys.executable}",
            f"-DROLLCOATER_PYTHON_DIR={package_dir}",
            "-DROLLCOATER_PYTHON=ON", "-DROLLCOATER_UI=OFF", "-DROLLCOATER_BENCH=OFF", "-DBUILD_TESTING=OFF",
            "-DCMAKE_MODULE_LINKER_FLAGS=-s",  # no debugging symbols in the installed extension
        ]
        if os.environ.get("CMAKE_CXX_COMPILER_LAUNCHER"):
            configure.append(f"-DCMAKE_CXX_COMPILER_LAUNCHER={os.environ['CMAKE_CXX_COMPILER_LAUNCHER']}")
        subprocess.run(configure, check=True)
        jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL", str(os.cpu_count() or 1))
        subprocess.run(["cmake", "--build", str(cmake_build), "--target", "rollcoater_python", "-j", jobs],
                       check=True)


setup(
    version=project_version(),
    packages=["rollcoater"],
    package_dir={"": "python"},
    package_data={"rollcoater": ["__init__.pyi", "_rollcoater.pyi", "distributed.pyi", "py.typed"]},
    ext_modules=[CMakeExtension("rollcoater._rollcoater")],
    cmdclass={"build_ext": CMakeBuild},
    # setuptools' own folders inside build-python/, away from the CMake build/.
    options={"build": {"build_base": str(BUILD / "setuptools")}, "egg_info": {"egg_base": str(BUILD)}},
    zip_safe=False,
)
