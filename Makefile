# make demo   set everything up, build, run the worked example
# make test   set everything up, build, run every test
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

.PHONY: demo test build system-packages clean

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
