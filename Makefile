# make demo          set everything up, build, run the worked example and the SGP4
#                    example, which write their plots into build/demo/
# make test          set everything up, build, run every test: the C++ unit
#                    tests through CTest, the Python tests, then wheel-check
# make sanitize      set everything up, build with AddressSanitizer and
#                    UndefinedBehaviorSanitizer, run every test under them
# make test-aarch64  cross-compile the core and its C++ tests for Linux aarch64
#                    and run them under qemu-user, with the pinned values
# make test-clang    build and run the C++ tests with Clang, with the pinned values
# make test-portable build and run the C++ tests as ISO C++17 (-pedantic-errors)
#                    with every platform fallback at once, with the pinned values
# make test-windows  cross-compile the core and its C++ tests for 64-bit Windows
#                    with mingw-w64 and run them under Wine, with the pinned values
# make werror        build the core, the C++ tests and both modules with GCC and
#                    with Clang, every warning an error
# make wheel-check   build a wheel into dist/ with `pip wheel .` (again only when
#                    a source changed), install it in a new virtual environment
#                    and check it there
# make bench         set everything up, build, time epochra against pyerfa and
#                    run the C++ micro-benchmarks (not part of the tests)
# make update-tables bring data/ and src/data/ up to date from the IERS files of
#                    the latest astropy-iers-data package (then make test rebuilds)
#
# "Set up" means: the Debian packages the build needs (installed when run as
# root, otherwise named), a virtual environment in .venv/ with the build, test
# and example dependencies, and the module built from this checkout into it.

PYTHON ?= python3
# bash, for PIPESTATUS: the build's output is filtered, its exit status kept.
SHELL := /bin/bash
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
# What goes into the wheel, and the mark of the last wheel built from it.
WHEEL_INPUTS := pyproject.toml CMakeLists.txt README.md $(shell find src epochra-stubs epochra_numpy-stubs -type f)
WHEEL_STAMP := dist/.built

.PHONY: demo test sanitize bench build cpp-test wheel-check update-tables system-packages clean \
	test-aarch64 test-clang test-portable test-windows werror

# The plots go into the build tree, not among the sources.
DEMO_DIR := build/demo

demo: build
	mkdir -p $(DEMO_DIR)
	$(PY) examples/demo.py --plot $(DEMO_DIR)/earth_orientation.png
	$(PY) examples/sgp4_to_itrf.py --plot $(DEMO_DIR)/sgp4_ground_track.png
	$(PY) examples/passes.py --plot $(DEMO_DIR)/iss_passes_sky.png
	$(PY) examples/eme2000_to_itrf.py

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

# Timings: setup() alone in C++, then epochra and epochra_numpy against pyerfa,
# the TEME -> ITRF task against pyerfa and astropy (the `bench` extra), the
# ground (look angles, geodetic) against NumPy, skyfield, astropy and pyerfa,
# each in one process, then the AVX2 nutation kernel against the portable one,
# from_iso against NumPy's and astropy's parse of the same text, and the
# IERS 2010 chain against pyerfa and astropy;
# the exit status last, so that a missed target still shows every table.
bench: build
	@$(MAKE) --no-print-directory system-packages SYSTEM_PACKAGES="$(BENCH_PACKAGES)"
	$(PY) -c 'import tomllib; print("\n".join(tomllib.load(open("pyproject.toml", "rb"))["project"]["optional-dependencies"]["bench"]))' > $(VENV)/bench-requirements.txt
	$(PIP) install --quiet -r $(VENV)/bench-requirements.txt
	$(VENV)/bin/cmake -S . -B $(CPP_BENCH_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_MAKE_PROGRAM=$(abspath $(VENV))/bin/ninja -DEPOCHRA_BUILD_BENCHMARKS=ON
	$(VENV)/bin/cmake --build $(CPP_BENCH_DIR)
	$(CPP_BENCH_DIR)/benchmarks/cpp/epochra_setup_benchmark
	status=0; $(PY) benchmarks/bench_vs_erfa.py || status=$$?; \
	  $(PY) benchmarks/bench_numpy_vs_erfa.py || status=$$?; \
	  $(PY) benchmarks/bench_states.py || status=$$?; \
	  $(PY) benchmarks/bench_ground.py || status=$$?; \
	  $(PY) benchmarks/bench_nutation_kernels.py || status=$$?; \
	  $(PY) benchmarks/bench_from_iso.py || status=$$?; \
	  $(PY) benchmarks/bench_modern_frames.py || status=$$?; exit $$status

# The IERS files come from the astropy-iers-data package on PyPI, whose data
# files alone are read (nothing of it is imported).  UPDATE_TABLES_ARGS passes
# options to the tool, e.g. UPDATE_TABLES_ARGS=--observed-only.
update-tables: $(VENV)/.dependencies
	$(PIP) install --quiet --upgrade astropy-iers-data
	$(PY) tools/update_tables.py --astropy-iers-data $(UPDATE_TABLES_ARGS)

# The dependencies go in quietly; the compile itself is shown (pip -v passes
# CMake's and Ninja's output through, line by line while Python's output is
# unbuffered), so a first build, which compiles every file, shows how far it
# has got instead of a silent minute or two.
build: $(VENV)/.extras
	@echo "Building epochra into $(VENV): the first build compiles about 30 files" \
	  "(a minute or two on two cores); later builds compile only what changed."
	PYTHONUNBUFFERED=1 $(PIP) install -v --no-deps --no-build-isolation -C build-dir=$(BUILD_DIR) . \
	  | grep -v -e '^WARNING: Location' -e '^Looking in' -e '^Using pip'; exit $${PIPESTATUS[0]}

# The wheel is built exactly as a user's `pip wheel .` builds it (in an
# isolated build environment made from pyproject.toml), installed with its
# dependencies into a new virtual environment, and checked from outside the
# source tree: the module imports and computes, the stubs are installed, and
# mypy, run on that environment, finds them.  It needs only pip and mypy from
# .venv, not the module installed there, so `make test` does not rebuild twice.
#
# The wheel is built again only when something that goes into it is newer
# than the last one built, so a rerun of `make test` with nothing changed
# checks the same wheel again without compiling it anew.
wheel-check: $(WHEEL_STAMP) $(VENV)/.test-dependencies
	rm -rf $(WHEEL_VENV)
	$(PYTHON) -m venv $(WHEEL_VENV)
	$(WHEEL_VENV)/bin/python -m pip install --quiet dist/epochra-*.whl
	cd / && $(CURDIR)/$(WHEEL_VENV)/bin/python $(CURDIR)/tools/check_installed_wheel.py
	cd / && $(CURDIR)/$(PY) -m mypy --cache-dir=/dev/null --python-executable $(CURDIR)/$(WHEEL_VENV)/bin/python \
	  -c 'import typing, epochra; typing.assert_type(epochra.now().jd_tt, float)'
	cd / && $(CURDIR)/$(PY) -m mypy --cache-dir=/dev/null --python-executable $(CURDIR)/$(WHEEL_VENV)/bin/python \
	  -c 'import typing, numpy, numpy.typing, epochra_numpy; typing.assert_type(epochra_numpy.Instants.now().gast, numpy.typing.NDArray[numpy.float64])'
	@echo "wheel-check: $$(ls dist/epochra-*.whl) installs, imports and carries its stubs"

# The build requirements are read from pyproject.toml, so the pinned pybind11
# is stated in one place.
$(VENV)/.dependencies: pyproject.toml | system-packages
	@echo "Setting up $(VENV) with the build tools from PyPI."
	$(PYTHON) -m venv $(VENV)
	$(PIP) install --quiet --upgrade pip
	$(PY) -c 'import tomllib; print("\n".join(tomllib.load(open("pyproject.toml", "rb"))["build-system"]["requires"]))' > $(VENV)/build-requirements.txt
	$(PIP) install --quiet -r $(VENV)/build-requirements.txt cmake ninja
	touch $@

$(WHEEL_STAMP): $(WHEEL_INPUTS) | $(VENV)/.dependencies
	rm -rf dist
	@echo "wheel-check: building a wheel as a user does, 'pip wheel .' in a new isolated" \
	  "build environment: it compiles everything, about a minute on two cores."
	PYTHONUNBUFFERED=1 $(PIP) wheel -v --no-deps --wheel-dir dist . \
	  | grep -v -e '^WARNING: Location' -e '^Looking in' -e '^Using pip'; exit $${PIPESTATUS[0]}
	touch $@

# Everything `build` installs besides the module itself: the run-time, test
# and example dependencies, read from pyproject.toml.
$(VENV)/.extras: pyproject.toml $(VENV)/.test-dependencies
	@echo "Installing the packages the examples use (matplotlib, Dask) into $(VENV)."
	$(PY) -c 'import tomllib; p = tomllib.load(open("pyproject.toml", "rb"))["project"]; print("\n".join(p["optional-dependencies"]["examples"]))' > $(VENV)/example-requirements.txt
	$(PIP) install --quiet -r $(VENV)/example-requirements.txt
	touch $@

# What the tests import, without building the module: the run-time and the
# test dependencies, read from pyproject.toml.
$(VENV)/.test-dependencies: pyproject.toml $(VENV)/.dependencies
	@echo "Installing NumPy and the test tools (pytest, pyerfa, mypy, hypothesis) into $(VENV)."
	$(PY) -c 'import tomllib; p = tomllib.load(open("pyproject.toml", "rb"))["project"]; print("\n".join(p["dependencies"] + p["optional-dependencies"]["test"]))' > $(VENV)/test-requirements.txt
	$(PIP) install --quiet -r $(VENV)/test-requirements.txt
	touch $@

# --- make test-aarch64, make test-clang --------------------------------------
# The core and its C++ tests built by another compiler, for another processor
# or both, then the pinned values written again by that build's dump_instants
# and compared byte for byte with tests/pinned/instants.txt and, for the
# IAU 2006/2000A chain, tests/pinned/modern.txt: every platform gives the
# same bits as x86-64 with GCC.  The C++ test of the pinned values also runs,
# with its tolerance, among the others.
PINNED := tests/pinned/instants.txt
PINNED_MODERN := tests/pinned/modern.txt
AARCH64_DIR := build/aarch64
AARCH64_GTEST_DIR := build/aarch64-googletest
AARCH64_PACKAGES := g++-aarch64-linux-gnu qemu-user-static googletest libeigen3-dev
AARCH64_RUN := qemu-aarch64-static -L /usr/aarch64-linux-gnu
CLANG_DIR := build/clang
CLANG_PACKAGES := clang libgtest-dev libeigen3-dev
# The Clang tree is also the Clang half of `make werror` (below): it builds
# both modules too, every warning an error, so CI compiles it once.
CLANG_CONFIGURE = $(VENV)/bin/cmake -S . -B $(CLANG_DIR) -G Ninja -DCMAKE_MAKE_PROGRAM=$(abspath $(VENV))/bin/ninja \
	  -DCMAKE_CXX_COMPILER=clang++ -DEPOCHRA_BUILD_TESTS=ON $(WERROR_OPTIONS)

# GoogleTest is built for the target from Debian's sources (googletest).
test-aarch64: $(VENV)/.dependencies
	@$(MAKE) --no-print-directory system-packages SYSTEM_PACKAGES="$(AARCH64_PACKAGES)"
	$(VENV)/bin/cmake -S /usr/src/googletest -B $(AARCH64_GTEST_DIR) -G Ninja \
	  -DCMAKE_MAKE_PROGRAM=$(abspath $(VENV))/bin/ninja -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=$(abspath cmake/aarch64-linux-gnu.cmake) -DBUILD_GMOCK=OFF \
	  -DCMAKE_INSTALL_PREFIX=$(abspath $(AARCH64_GTEST_DIR))/install
	$(VENV)/bin/cmake --build $(AARCH64_GTEST_DIR) --target install
	$(VENV)/bin/cmake -S . -B $(AARCH64_DIR) -G Ninja -DCMAKE_MAKE_PROGRAM=$(abspath $(VENV))/bin/ninja \
	  -DCMAKE_TOOLCHAIN_FILE=$(abspath cmake/aarch64-linux-gnu.cmake) -DEPOCHRA_BUILD_TESTS=ON \
	  -DGTest_DIR=$(abspath $(AARCH64_GTEST_DIR))/install/lib/cmake/GTest
	$(VENV)/bin/cmake --build $(AARCH64_DIR)
	$(VENV)/bin/ctest --test-dir $(AARCH64_DIR) --output-on-failure --no-tests=error
	$(AARCH64_RUN) $(AARCH64_DIR)/tests/cpp/dump_instants --pinned | cmp - $(PINNED)
	$(AARCH64_RUN) $(AARCH64_DIR)/tests/cpp/dump_instants --pinned-modern | cmp - $(PINNED_MODERN)
	@echo "test-aarch64: the C++ tests pass on aarch64, and its pinned values are x86-64's, bit for bit"

test-clang: $(VENV)/.dependencies
	@$(MAKE) --no-print-directory system-packages SYSTEM_PACKAGES="$(CLANG_PACKAGES)"
	$(CLANG_CONFIGURE)
	$(VENV)/bin/cmake --build $(CLANG_DIR)
	$(VENV)/bin/ctest --test-dir $(CLANG_DIR) --output-on-failure --no-tests=error
	$(CLANG_DIR)/tests/cpp/dump_instants --pinned | cmp - $(PINNED)
	$(CLANG_DIR)/tests/cpp/dump_instants --pinned-modern | cmp - $(PINNED_MODERN)
	@echo "test-clang: the C++ tests pass with Clang, and its pinned values are GCC's, bit for bit"

# --- make test-portable, make test-windows ----------------------------------
# test-portable: what a compiler without GCC's extensions builds, checked here
# with GCC itself.  CMake asks for -std=c++17 (no GNU extensions), and
# -pedantic-errors rejects whatever ISO C++17 does not have; the definition
# EPOCHRA_PORTABLE_FALLBACKS swaps every platform-specific path for its
# fallback at once (plain-struct nutation lanes, no glibc sincos, no mmap or
# madvise, no AVX2 kernel or prefetch hint, no __int128).  Their results must
# be the platform paths' bits.
PORTABLE_DIR := build/portable
PORTABLE_PACKAGES := g++ libgtest-dev libeigen3-dev

test-portable: $(VENV)/.dependencies
	@$(MAKE) --no-print-directory system-packages SYSTEM_PACKAGES="$(PORTABLE_PACKAGES)"
	$(VENV)/bin/cmake -S . -B $(PORTABLE_DIR) -G Ninja -DCMAKE_MAKE_PROGRAM=$(abspath $(VENV))/bin/ninja \
	  -DCMAKE_CXX_COMPILER=g++ -DCMAKE_CXX_FLAGS=-pedantic-errors -DEPOCHRA_PORTABLE_FALLBACKS=ON \
	  -DEPOCHRA_WERROR=ON -DEPOCHRA_BUILD_TESTS=ON
	$(VENV)/bin/cmake --build $(PORTABLE_DIR)
	$(VENV)/bin/ctest --test-dir $(PORTABLE_DIR) --output-on-failure --no-tests=error
	$(PORTABLE_DIR)/tests/cpp/dump_instants --pinned | cmp - $(PINNED)
	$(PORTABLE_DIR)/tests/cpp/dump_instants --pinned-modern | cmp - $(PINNED_MODERN)
	@echo "test-portable: the C++ tests pass as ISO C++17 with every fallback, and its pinned values are the platform paths', bit for bit"

# test-windows: the core and its C++ tests cross-compiled by mingw-w64 and
# run under Wine, GoogleTest built for Windows from Debian's sources.  The
# wine64 package keeps its loader off PATH; Wine gets a prefix of its own in
# the build tree, no debug output and no offer to install Mono or Gecko, and
# its server is kept running while the programs start one after another (the
# first start, which makes the prefix, takes several seconds; a server still
# running from before serves as well).  Each test
# program runs once with all its tests, not once per test as CTest would run
# it: a start under Wine costs about a second.  The pinned values are held to
# their tolerance by the pinned test among the others; byte for byte they are
# not Linux's, because mingw-w64's C library has sine and cosine of its own
# (the x87 instructions), and the target says how many instants differ, file
# by file.  They come out with Windows' line ends, which are taken off.
WINDOWS_DIR := build/windows
WINDOWS_GTEST_DIR := build/windows-googletest
WINDOWS_PACKAGES := g++-mingw-w64-x86-64 wine64 googletest libeigen3-dev
WINDOWS_TOOLCHAIN := $(abspath cmake/x86_64-w64-mingw32.cmake)
WINDOWS_TEST_PROGRAMS := epochra_core_tests epochra_stopwatch_without_tic_tests
WINE_LIBDIR = $$(dirname $$(dpkg -L wine64 | grep -m1 '/wine64$$'))
WINE_PREFIX := build/wine-prefix
WINE_ENV := WINEPREFIX=$(abspath $(WINE_PREFIX)) WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

test-windows: $(VENV)/.dependencies
	@$(MAKE) --no-print-directory system-packages SYSTEM_PACKAGES="$(WINDOWS_PACKAGES)"
	$(VENV)/bin/cmake -S /usr/src/googletest -B $(WINDOWS_GTEST_DIR) -G Ninja \
	  -DCMAKE_MAKE_PROGRAM=$(abspath $(VENV))/bin/ninja -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=$(WINDOWS_TOOLCHAIN) -DBUILD_GMOCK=OFF \
	  -DCMAKE_INSTALL_PREFIX=$(abspath $(WINDOWS_GTEST_DIR))/install
	$(VENV)/bin/cmake --build $(WINDOWS_GTEST_DIR) --target install
	mkdir -p $(WINE_PREFIX)
	export $(WINE_ENV); wine=$(WINE_LIBDIR)/wine64; \
	  { $(WINE_LIBDIR)/wineserver64 --persistent=60 || true; } && $$wine wineboot --init && \
	  $(VENV)/bin/cmake -S . -B $(WINDOWS_DIR) -G Ninja -DCMAKE_MAKE_PROGRAM=$(abspath $(VENV))/bin/ninja \
	    -DCMAKE_TOOLCHAIN_FILE=$(WINDOWS_TOOLCHAIN) -DWINE_LOADER=$$wine -DEPOCHRA_BUILD_TESTS=ON \
	    -DGTest_DIR=$(abspath $(WINDOWS_GTEST_DIR))/install/lib/cmake/GTest && \
	  $(VENV)/bin/cmake --build $(WINDOWS_DIR) && \
	  for program in $(WINDOWS_TEST_PROGRAMS); do \
	    $$wine $(WINDOWS_DIR)/tests/cpp/$$program.exe --gtest_brief=1 || exit 1; \
	  done && \
	  $$wine $(WINDOWS_DIR)/tests/cpp/dump_instants.exe --pinned | tr -d '\r' > $(WINDOWS_DIR)/instants.txt && \
	  $$wine $(WINDOWS_DIR)/tests/cpp/dump_instants.exe --pinned-modern | tr -d '\r' > $(WINDOWS_DIR)/modern.txt; \
	  status=$$?; $(WINE_LIBDIR)/wineserver64 --kill; exit $$status
	@for file in $(PINNED) $(PINNED_MODERN); do \
	  written=$(WINDOWS_DIR)/$$(basename $$file); \
	  if cmp -s $$written $$file; then \
	    echo "test-windows: the C++ tests pass on Windows (mingw-w64, Wine), and its values of $$file are Linux's, bit for bit"; \
	  else \
	    echo "test-windows: the C++ tests pass on Windows (mingw-w64, Wine); its values of $$file are within the" \
	      "tolerance of the pinned test, but $$(diff $$written $$file | grep -c '^<') of" \
	      "$$(grep -vc '^#' $$file) instants differ from Linux's in some last bit (mingw-w64's sine and cosine)"; \
	  fi; \
	done

# --- make werror ------------------------------------------------------------
# Everything of ours (the core, the C++ tests, epochra and epochra_numpy) with
# -Werror, by GCC in an optimised build of its own (some warnings, such as
# maybe-uninitialized, come only from the optimiser) and by Clang in the tree
# of test-clang, which is already configured so: after test-clang the Clang
# half compiles nothing.  Warnings from pybind11, Eigen and GoogleTest headers
# are theirs and do not count (they are included as system headers).
WERROR_GCC_DIR := build/werror-gcc
WERROR_OPTIONS = -DEPOCHRA_WERROR=ON -DEPOCHRA_BUILD_PYTHON=ON -DPython_EXECUTABLE=$(abspath $(PY)) \
	  -Dpybind11_DIR="$$($(PY) -m pybind11 --cmakedir)"

werror: SYSTEM_PACKAGES += g++
werror: $(VENV)/.dependencies
	@$(MAKE) --no-print-directory system-packages SYSTEM_PACKAGES="$(SYSTEM_PACKAGES) $(CLANG_PACKAGES)"
	$(VENV)/bin/cmake -S . -B $(WERROR_GCC_DIR) -G Ninja -DCMAKE_MAKE_PROGRAM=$(abspath $(VENV))/bin/ninja \
	  -DCMAKE_CXX_COMPILER=g++ -DCMAKE_BUILD_TYPE=Release -DEPOCHRA_BUILD_TESTS=ON $(WERROR_OPTIONS)
	$(VENV)/bin/cmake --build $(WERROR_GCC_DIR)
	$(CLANG_CONFIGURE)
	$(VENV)/bin/cmake --build $(CLANG_DIR)
	@echo "werror: the core, the C++ tests and both modules build without a warning under GCC and Clang"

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
# allocator_may_return_null: a corrupted pickle may ask the interpreter for
# a bytes object of exabytes; it gets NULL and raises MemoryError, as it does
# without the sanitizer, instead of the sanitizer stopping the process.
SANITIZE_PYTHON_ENV = LD_PRELOAD="$(SANITIZE_PRELOAD)" \
	ASAN_OPTIONS=detect_leaks=0:allocator_may_return_null=1:$(SANITIZE_OPTIONS) \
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
	rm -rf build dist $(VENV)
