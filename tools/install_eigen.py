#!/usr/bin/env python3
"""Install Eigen's headers and CMake package into build/eigen of this checkout.

    python tools/install_eigen.py

For the wheel builds of every platform (cibuildwheel's before-all), where no
system package gives Eigen alike on Linux, macOS and Windows: downloads the
release below from the Eigen project and installs it with CMake, headers only
(no tests, no documentation).  CMakeLists.txt looks there before the system.
On Debian, `make` uses libeigen3-dev instead.
"""

from __future__ import annotations

import hashlib
import pathlib
import subprocess
import sys
import tarfile
import tempfile
import urllib.request

VERSION = "3.4.0"
URL = f"https://gitlab.com/libeigen/eigen/-/archive/{VERSION}/eigen-{VERSION}.tar.gz"
# The archive is checked against this digest before anything in it is used
# (Eigen 3.4.0's release archive, as the major package managers pin it).
SHA256 = "8586084f71f9bde545ee7fa6d00288b264a2b7ac3607b974e54d13e7162c1c72"
PREFIX = pathlib.Path(__file__).resolve().parent.parent / "build" / "eigen"


def main() -> int:
    with tempfile.TemporaryDirectory() as tmp:
        archive = pathlib.Path(tmp) / "eigen.tar.gz"
        print(f"install_eigen: downloading Eigen {VERSION} from {URL}")
        urllib.request.urlretrieve(URL, archive)
        digest = hashlib.sha256(archive.read_bytes()).hexdigest()
        if digest != SHA256:
            print(f"install_eigen: {URL} has SHA-256 {digest}, not {SHA256}: refused",
                  file=sys.stderr)
            return 1
        with tarfile.open(archive) as tar:
            # No member may land outside tmp (absolute paths, "..", links).
            for member in tar.getmembers():
                target = (pathlib.Path(tmp) / member.name).resolve()
                if not target.is_relative_to(pathlib.Path(tmp).resolve()) or member.islnk() \
                        or (member.issym() and pathlib.Path(member.linkname).is_absolute()):
                    print(f"install_eigen: unsafe member {member.name!r}: refused",
                          file=sys.stderr)
                    return 1
            tar.extractall(tmp)
        source = pathlib.Path(tmp) / f"eigen-{VERSION}"
        build = pathlib.Path(tmp) / "build"
        subprocess.run(["cmake", "-S", str(source), "-B", str(build),
                        f"-DCMAKE_INSTALL_PREFIX={PREFIX}", "-DBUILD_TESTING=OFF",
                        "-DEIGEN_BUILD_DOC=OFF", "-DEIGEN_BUILD_PKGCONFIG=OFF"], check=True)
        subprocess.run(["cmake", "--install", str(build)], check=True)
    print(f"install_eigen: Eigen {VERSION} is in {PREFIX}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
