"""Builds the extension module bevel._bevel with the project's CMake build
(the library, bevelhost and the module, nothing else) and installs the
package as `cmake --install --component python` lays it out."""
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

SOURCE = pathlib.Path(__file__).resolve().parent


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        build = pathlib.Path(self.build_temp).resolve() / "cmake"
        package = pathlib.Path(self.get_ext_fullpath(ext.name)).resolve().parent
        jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL", "8")
        subprocess.run(["cmake", "-S", SOURCE, "-B", build, "-DCMAKE_BUILD_TYPE=Release",
                        "-DBEVEL_BUILD_TESTS=OFF", "-DBEVEL_BUILD_BENCHMARKS=OFF",
                        "-DBEVEL_REQUIRE_HOST=ON", "-DBEVEL_REQUIRE_PYTHON=ON",
                        f"-DPython3_EXECUTABLE={sys.executable}",
                        "-DBEVEL_PYTHON_INSTALL_DIR=."], check=True)
        subprocess.run(["cmake", "--build", build, "--target", "bevel_python_package",
                        "--parallel", jobs], check=True)
        with tempfile.TemporaryDirectory() as staging:
            subprocess.run(["cmake", "--install", build, "--component", "python",
                            "--prefix", staging], check=True)
            package.mkdir(parents=True, exist_ok=True)
            for built in (pathlib.Path(staging) / "bevel").iterdir():
                # The module, its libbevel.so.1 and the generated stubs; the
                # Python files come from python/bevel as setuptools copies them.
                if built.suffix != ".py" and built.name != "py.typed":
                    shutil.copy2(built, package / built.name)


setup(
    packages=["bevel"],
    package_dir={"": "python"},
    package_data={"bevel": ["py.typed"]},
    ext_modules=[Extension("bevel._bevel", sources=[])],
    cmdclass={"build_ext": CMakeBuild},
    zip_safe=False,
)
