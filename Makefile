# Front door: `make run` and `make test` set up a fresh Debian 12 machine (as root) and go.
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
JOBS       ?= $(shell nproc)
FUZZ_SECONDS ?= 60
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

# Debian packages the build, the tests, the fuzzers and the desktop program need.
PACKAGES := g++ make cmake locales libgtest-dev libgmock-dev googletest libbenchmark-dev \
            clang libclang-rt-14-dev \
            qt6-base-dev libgl-dev fonts-ipafont-gothic \
            qt6-charts-dev qt6-svg-dev libqt6opengl6-dev \
            xvfb xauth xdotool x11-utils openbox imagemagick \
            pybind11-dev python3-dev python3-numpy python3-pytest python3-matplotlib

# deps must finish before anything is built, also under make -j.
.NOTPARALLEL:

.PHONY: deps build asan-build test run bench bench-python fuzz fuzz-build screenshot clean

deps:
	@missing=$$(for p in $(PACKAGES); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q '^install ok installed$$' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "installing:" $$missing; \
	  $(SUDO) apt-get update && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y --no-install-recommends $$missing; \
	fi

build:
	cmake -S . -B $(BUILD) -DROLLCOATER_WERROR=ON
	cmake --build $(BUILD) -j $(JOBS)

# The core (model, report, app, cli) and its tests with address and
# undefined-behaviour sanitizers.
asan-build:
	cmake -S . -B $(ASAN_BUILD) -DROLLCOATER_UI=OFF -DROLLCOATER_BENCH=OFF -DROLLCOATER_SANITIZE=ON -DROLLCOATER_WERROR=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)

test: deps build asan-build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS)
	$(MAKE) fuzz FUZZ_SECONDS=10

run: deps build
	$(BUILD)/bin/rollcoater

bench: deps build
	$(BUILD)/bin/rollcoater-bench
	$(BUILD)/bin/rollcoater-view-bench

# solve() of the Python module against the C++ calculation of the same cases.
bench-python: deps build
	PYTHONPATH=$(BUILD)/python /usr/bin/python3 python/benchmark.py --bench $(BUILD)/bin/rollcoater-bench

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

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
