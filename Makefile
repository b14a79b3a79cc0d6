# make demo       set everything up, build, run the worked example
# make test       set everything up, build, run every test
# make sanitize   set everything up, build with AddressSanitizer and
#                 UndefinedBehaviorSanitizer, run every test under them
#
# "Set up" means: the Debian packages the build needs (installed when run as
# root, otherwise named), a virtual environment in .venv/ with the build and
# test dependencies, and the module built from this checkout into it.

PYTHON ?= python3
VENV := .venv
PY := $(VENV)/bin/python
PIP := $(PY) -m pip
SYSTEM_PACKAGES := libeigen3-dev
# Incremental builds: scikit-build-core keeps its CMake tree here between runs.
BUILD_DIR := build/{wheel_tag}

.PHONY: demo test build sanitize system-packages clean

demo: build
	$(PY) examples/demo.py

test: build
	$(PY) -m pytest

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

# What the tests import, without building the module: the run-time and the
# test dependencies, read from pyproject.toml.
$(VENV)/.test-dependencies: pyproject.toml $(VENV)/.dependencies
	$(PY) -c 'import tomllib; p = tomllib.load(open("pyproject.toml", "rb"))["project"]; print("\n".join(p["dependencies"] + p["optional-dependencies"]["test"]))' > $(VENV)/test-requirements.txt
	$(PIP) install --quiet -r $(VENV)/test-requirements.txt
	touch $@

# --- make sanitize ----------------------------------------------------------
# The module (and the C++ tests, when tests/cpp is in the tree) is built by
# CMake alone into its own directory, so the normal build in .venv is left as
# it is; the tests import it from there through PYTHONPATH.  Debug keeps
# Eigen's and pybind11's assertions; -O1 keeps the run quick.  The numbers are
# the same as in the release build: SSE2 doubles without contraction round
# identically at every optimisation level.
SANITIZE_DIR := build/sanitize
SANITIZE_CXX := g++
CPP_TESTS := $(wildcard tests/cpp/CMakeLists.txt)

# The interpreter is not instrumented, so the sanitizer runtime has to be the
# first library in the process, and libstdc++ has to be there from the start
# too: the runtime wraps __cxa_throw and cannot find it in a library that is
# only loaded with the module (it stops at the first C++ exception).
SANITIZE_PRELOAD = $(shell $(SANITIZE_CXX) -print-file-name=libasan.so) $(shell $(SANITIZE_CXX) -print-file-name=libstdc++.so)
# abort_on_error: a report ends in SIGABRT, so pytest's fault handler prints
# the Python stack of the test that was running.  check/strict_init_order:
# the built-in tables are made when the module is loaded.
SANITIZE_OPTIONS := abort_on_error=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1
UBSAN_ENV := UBSAN_OPTIONS=print_stacktrace=1:abort_on_error=1
# Leaks: the interpreter keeps memory to the end by design, so leak reports
# are off inside Python (tests/test_leaks.py watches the resident memory
# of our own code instead).  PYTHONMALLOC=malloc puts Python objects in the
# sanitizer's heap, so a freed object used through pybind11 is reported.
SANITIZE_PYTHON_ENV = LD_PRELOAD="$(SANITIZE_PRELOAD)" ASAN_OPTIONS=detect_leaks=0:$(SANITIZE_OPTIONS) \
	$(UBSAN_ENV) PYTHONMALLOC=malloc PYTHONPATH=$(SANITIZE_DIR)
# The C++ test programs are instrumented from main() on: leaks are checked.
SANITIZE_CPP_ENV := ASAN_OPTIONS=detect_leaks=1:$(SANITIZE_OPTIONS) $(UBSAN_ENV)

# The sanitizer runtimes come with GCC's C++ compiler.
sanitize: SYSTEM_PACKAGES += g++
sanitize: $(VENV)/.test-dependencies
	$(VENV)/bin/cmake -S . -B $(SANITIZE_DIR) -G Ninja -DCMAKE_MAKE_PROGRAM=$(abspath $(VENV)/bin/ninja) \
	  -DCMAKE_CXX_COMPILER=$(SANITIZE_CXX) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
	  -DEPOCHRA_SANITIZE=ON -DEPOCHRA_BUILD_PYTHON=ON -DPython_EXECUTABLE=$(abspath $(PY)) \
	  -Dpybind11_DIR="$$($(PY) -m pybind11 --cmakedir)" $(if $(CPP_TESTS),-DEPOCHRA_BUILD_TESTS=ON)
	$(VENV)/bin/cmake --build $(SANITIZE_DIR) --parallel 2
ifneq ($(CPP_TESTS),)
	$(SANITIZE_CPP_ENV) $(VENV)/bin/ctest --test-dir $(SANITIZE_DIR) --output-on-failure --no-tests=error
endif
	$(SANITIZE_PYTHON_ENV) $(PY) -c 'import epochra, os, sys; print("sanitized module:", epochra.__file__); \
	  sys.exit(os.path.dirname(epochra.__file__) != os.path.abspath("$(SANITIZE_DIR)"))'
	$(SANITIZE_PYTHON_ENV) $(PY) -m pytest --capture=sys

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
