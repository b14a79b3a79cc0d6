# make demo          set everything up, build, run the worked example and write its plot
# make test          set everything up, build, run every test: the C++ unit
#                    tests through CTest, the Python tests, then wheel-check
# make wheel-check   build a wheel into dist/ with `pip wheel .`, install it in a
#                    new virtual environment and check it there
# make bench         set everything up, build, time epochra against pyerfa and
#                    run the C++ micro-benchmarks (not part of the tests)
#
# "Set up" means: the Debian packages the build needs (installed when run as
# root, otherwise named), a virtual environment in .venv/ with the build, test
# and example dependencies, and the module built from this checkout into it.

PYTHON ?= python3
VENV := .venv
PY := $(VENV)/bin/python
PIP := $(PY) -m pip
SYSTEM_PACKAGES := libeigen3-dev libgtest-dev
# Incremental builds: scikit-build-core keeps its CMake tree here between runs.
BUILD_DIR := build/{wheel_tag}
# The C++ unit tests and benchmarks have CMake trees of their own.
CPP_TEST_DIR := build/cpp
CPP_BENCH_DIR := build/bench
BENCH_PACKAGES := libbenchmark-dev
# Two compile jobs at most: the build machines have two cores.
export CMAKE_BUILD_PARALLEL_LEVEL ?= 2
# The throwaway environment of wheel-check.
WHEEL_VENV := build/wheel-check-venv

.PHONY: demo test bench build cpp-test wheel-check system-packages clean

demo: build
	$(PY) examples/demo.py

# The set-up installs the example extras, so their tests must run, not skip.
test: build cpp-test
	EPOCHRA_REQUIRE_EXTRAS=1 $(PY) -m pytest
	@$(MAKE) --no-print-directory wheel-check

# The core's C++ unit tests (GoogleTest), built with the venv's CMake and
# Ninja and run by CTest; a failing test fails the target.
cpp-test: $(VENV)/.dependencies
	$(VENV)/bin/cmake -S . -B $(CPP_TEST_DIR) -G Ninja \
	  -DCMAKE_MAKE_PROGRAM=$(abspath $(VENV))/bin/ninja -DEPOCHRA_BUILD_TESTS=ON
	$(VENV)/bin/cmake --build $(CPP_TEST_DIR)
	$(VENV)/bin/ctest --test-dir $(CPP_TEST_DIR) --output-on-failure

# Timings: epochra against pyerfa in one process, then setup() alone in C++.
bench: build
	@$(MAKE) --no-print-directory system-packages SYSTEM_PACKAGES="$(BENCH_PACKAGES)"
	$(PY) benchmarks/bench_vs_erfa.py
	$(VENV)/bin/cmake -S . -B $(CPP_BENCH_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_MAKE_PROGRAM=$(abspath $(VENV))/bin/ninja -DEPOCHRA_BUILD_BENCHMARKS=ON
	$(VENV)/bin/cmake --build $(CPP_BENCH_DIR)
	$(CPP_BENCH_DIR)/benchmarks/cpp/epochra_setup_benchmark

build: $(VENV)/.dependencies
	$(PIP) install --quiet --no-build-isolation -C build-dir=$(BUILD_DIR) '.[test,examples]'

# The wheel is built exactly as a user's `pip wheel .` builds it (in an
# isolated build environment made from pyproject.toml), installed with its
# dependencies into a new virtual environment, and checked from outside the
# source tree: the module imports and computes, the stubs are installed, and
# mypy, run on that environment, finds them.
wheel-check: build
	rm -rf dist $(WHEEL_VENV)
	$(PIP) wheel --quiet --no-deps --wheel-dir dist .
	$(PYTHON) -m venv $(WHEEL_VENV)
	$(WHEEL_VENV)/bin/python -m pip install --quiet dist/epochra-*.whl
	cd / && $(CURDIR)/$(WHEEL_VENV)/bin/python $(CURDIR)/tools/check_installed_wheel.py
	cd / && $(CURDIR)/$(PY) -m mypy --cache-dir=/dev/null --python-executable $(CURDIR)/$(WHEEL_VENV)/bin/python \
	  -c 'import typing, epochra; typing.assert_type(epochra.now().jd_tt, float)'
	@echo "wheel-check: $$(ls dist/epochra-*.whl) installs, imports and carries its stubs"

# The build requirements are read from pyproject.toml, so the pinned pybind11
# is stated in one place.
$(VENV)/.dependencies: pyproject.toml | system-packages
	$(PYTHON) -m venv $(VENV)
	$(PIP) install --quiet --upgrade pip
	$(PY) -c 'import tomllib; print("\n".join(tomllib.load(open("pyproject.toml", "rb"))["build-system"]["requires"]))' > $(VENV)/build-requirements.txt
	$(PIP) install --quiet -r $(VENV)/build-requirements.txt cmake ninja
	touch $@

system-packages:
	@missing=""; \
	for p in $(SYSTEM_PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "Installing system packages:$$missing"; \
	    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $$missing; \
	  else \
	    echo "Missing system packages:$$missing"; \
	    echo "Install them first: sudo apt-get install$$missing"; \
	    exit 1; \
	  fi; \
	fi

clean:
	rm -rf build dist $(VENV)
