# make demo   set everything up, build, run the worked example
# make test   set everything up, build, run every test (C++ unit tests
#             through CTest, then the Python tests)
# make bench  set everything up, build, time epochra against pyerfa and run
#             the C++ micro-benchmarks (not part of the tests)
#
# "Set up" means: the Debian packages the build needs (installed when run as
# root, otherwise named), a virtual environment in .venv/ with the build and
# test dependencies, and the module built from this checkout into it.

PYTHON ?= python3
VENV := .venv
PY := $(VENV)/bin/python
PIP := $(PY) -m pip
SYSTEM_PACKAGES := libeigen3-dev libgtest-dev
# Incremental builds: scikit-build-core keeps its CMake tree here between runs.
BUILD_DIR := build/{wheel_tag}
# The C++ unit tests have a CMake tree of their own, apart from the module's.
CPP_TEST_DIR := build/cpp
CPP_BENCH_DIR := build/bench
BENCH_PACKAGES := libbenchmark-dev

.PHONY: demo test bench build cpp-test system-packages clean

demo: build
	$(PY) examples/demo.py

test: build cpp-test
	$(PY) -m pytest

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
	$(PIP) install --quiet --no-build-isolation -C build-dir=$(BUILD_DIR) '.[test]'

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
	rm -rf build $(VENV)
