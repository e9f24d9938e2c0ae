# Front door: `make run` and `make test` set up a fresh Debian 12 machine (as root) and go.
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
WINDOWS_BUILD ?= build-windows
WINDOWS_TESTING ?= OFF
JOBS       ?= $(shell nproc)
FUZZ_SECONDS ?= 60
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

# Debian packages that building and running the programs need.
RUN_PACKAGES := g++ make cmake qt6-base-dev libgl-dev libxkbcommon-dev fonts-ipafont-gothic \
                qt6-charts-dev qt6-svg-dev libqt6opengl6-dev
# What making the Debian package needs besides.
PACKAGE_PACKAGES := dpkg-dev file help2man pybind11-dev python3-dev python3-numpy
# What the tests, the benchmarks, the fuzzers and the package checks need besides.
TEST_PACKAGES := locales libgtest-dev libbenchmark-dev clang libclang-rt-14-dev \
                 xvfb xauth xdotool x11-utils openbox imagemagick lintian desktop-file-utils appstream \
                 python3-pytest python3-matplotlib python3-venv python3-build python3-setuptools python3-wheel \
                 python3-pandas python3-distributed python3-nbclient python3-ipykernel mypy
# What the Windows build needs besides: the cross compiler, and Wine to run the
# programs and tests (the wine command is in the package wine, which wine64
# only recommends).
WINDOWS_PACKAGES := g++-mingw-w64-x86-64-posix wine wine64

# Installs the packages named in $(1) that are missing.
define install_missing
	@missing=$$(for p in $(1); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q '^install ok installed$$' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "installing:" $$missing; \
	  $(SUDO) apt-get update && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y --no-install-recommends $$missing; \
	fi
endef

# deps must finish before anything is built, also under make -j.
.NOTPARALLEL:

.PHONY: deps deps-run build build-programs asan-build test run bench bench-python package fuzz fuzz-build screenshot \
        windows windows-test windows-screenshot win32-art clean

deps-run:
	$(call install_missing,$(RUN_PACKAGES))

deps:
	$(call install_missing,$(RUN_PACKAGES) $(PACKAGE_PACKAGES) $(TEST_PACKAGES))

# Everything, tests and benchmarks included, with warnings as errors.
build:
	cmake -S . -B $(BUILD) -DCMAKE_INSTALL_PREFIX=/usr -DBUILD_TESTING=ON -DROLLCOATER_BENCH=ON -DROLLCOATER_PYTHON=ON -DROLLCOATER_WERROR=ON
	cmake --build $(BUILD) -j $(JOBS)

# The programs alone (and the Python module where its packages are installed).
build-programs:
	cmake -S . -B $(BUILD) -DBUILD_TESTING=OFF -DROLLCOATER_BENCH=OFF $(CMAKE_OPTIONS)
	cmake --build $(BUILD) -j $(JOBS)

# The core (model, report, app, cli) and its tests with address and
# undefined-behaviour sanitizers.
asan-build:
	cmake -S . -B $(ASAN_BUILD) -DROLLCOATER_UI=OFF -DROLLCOATER_BENCH=OFF -DROLLCOATER_SANITIZE=ON -DROLLCOATER_WERROR=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)

test: deps build asan-build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS)
	CMAKE_BUILD_PARALLEL_LEVEL=$(JOBS) tools/check_python_install.sh $(BUILD)
	cd $(BUILD) && cpack
	tools/check_package.sh $(BUILD)
	$(MAKE) fuzz FUZZ_SECONDS=10
	$(MAKE) windows-test

run: deps-run build-programs
	@if [ -z "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  echo "rollcoater is a desktop program and needs a graphical session; without one, try: xvfb-run $(BUILD)/bin/rollcoater"; \
	  exit 1; \
	fi
	$(BUILD)/bin/rollcoater

bench: deps build
	$(BUILD)/bin/rollcoater-bench
	$(BUILD)/bin/rollcoater-start-bench
	$(BUILD)/bin/rollcoater-view-bench

# solve() of the Python module against the C++ calculation of the same cases;
# a sweep of 10^6 cases on a Dask cluster of 1 and 2 worker processes against the in-process sweep.
bench-python: deps build
	PYTHONPATH=$(BUILD)/python /usr/bin/python3 -P python/benchmark.py --bench $(BUILD)/bin/rollcoater-bench
	PYTHONPATH=$(BUILD)/python /usr/bin/python3 -P python/benchmark_distributed.py

package:
	$(call install_missing,$(RUN_PACKAGES) $(PACKAGE_PACKAGES))
	$(MAKE) build-programs CMAKE_OPTIONS="-DCMAKE_INSTALL_PREFIX=/usr -DROLLCOATER_PYTHON=ON"
	cd $(BUILD) && cpack

fuzz-build:
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DROLLCOATER_FUZZ=ON -DROLLCOATER_UI=OFF \
	  -DROLLCOATER_BENCH=OFF -DBUILD_TESTING=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(FUZZ_BUILD) -j $(JOBS)

# Each fuzzer starts from its seeds in fuzz/corpus/NAME; what it finds goes to
# $(FUZZ_BUILD)/corpus/NAME, never into the source tree.
fuzz: fuzz-build
	@for f in $(FUZZ_BUILD)/bin/fuzz_*; do \
	  name=$${f##*/fuzz_}; mkdir -p $(FUZZ_BUILD)/corpus/$$name; \
	  seeds=fuzz/corpus/$$name; [ -d $$seeds ] || seeds=; \
	  echo "== $$f ($(FUZZ_SECONDS) s)"; \
	  $$f -max_total_time=$(FUZZ_SECONDS) -artifact_prefix=$(FUZZ_BUILD)/ \
	    $(FUZZ_BUILD)/corpus/$$name $$seeds > $$f.log 2>&1 \
	    || { tail -n 40 $$f.log; exit 1; }; \
	  tail -n 1 $$f.log; \
	done

screenshot: deps build
	tools/screenshot.sh $(BUILD)/bin/rollcoater docs
	tools/viewer_screenshots.sh $(BUILD)/bin docs

# The Windows programs and their zip, cross-built with MinGW-w64 into
# $(WINDOWS_BUILD); the icon is drawn by a native build of the icon writer.
windows:
	$(call install_missing,$(RUN_PACKAGES) $(WINDOWS_PACKAGES))
	cmake -S . -B $(WINDOWS_BUILD)/icon-writer -DBUILD_TESTING=OFF -DROLLCOATER_BENCH=OFF -DROLLCOATER_PYTHON=OFF
	cmake --build $(WINDOWS_BUILD)/icon-writer -j $(JOBS) --target rollcoater-icon-writer
	cmake -S . -B $(WINDOWS_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
	  -DROLLCOATER_ICON_WRITER=$(abspath $(WINDOWS_BUILD))/icon-writer/bin/rollcoater-icon-writer \
	  -DROLLCOATER_UI=OFF -DROLLCOATER_BENCH=OFF -DROLLCOATER_PYTHON=OFF -DBUILD_TESTING=$(WINDOWS_TESTING) \
	  $(WINDOWS_CMAKE_OPTIONS)
	cmake --build $(WINDOWS_BUILD) -j $(JOBS)

# The Win32 program's main window under Wine, for the README.
windows-screenshot: windows
	tools/windows_screenshot.sh $(WINDOWS_BUILD)/bin/rollcoater.exe $(WINDOWS_BUILD)/wine-screenshot docs

# The gap picture of the Win32 program (ui/win32/*.rcpr) as the Qt program
# draws it; ui_test checks that the kept files are the drawn ones.
win32-art: deps-run
	cmake -S . -B $(BUILD) -DROLLCOATER_UI=ON
	cmake --build $(BUILD) -j $(JOBS) --target rollcoater-win32-art-writer
	$(BUILD)/bin/rollcoater-win32-art-writer ui/win32

# The core's tests, the golden files and the sweep against the Linux sweep, under Wine.
windows-test: build
	$(call install_missing,libgtest-dev)
	$(MAKE) windows WINDOWS_TESTING=ON \
	  WINDOWS_CMAKE_OPTIONS="-DROLLCOATER_WERROR=ON -DROLLCOATER_LINUX_SWEEP=$(abspath $(BUILD))/bin/rollcoater-sweep"
	cd $(WINDOWS_BUILD) && ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(WINDOWS_BUILD) build-python dist
