# Front door of the build. `make run` and `make test` work on a fresh Debian 12 machine.
# Each preset builds in its own folder: build/release (GCC), build/debug, build/asan (Clang);
# build/oreworks points at the release program.
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
DESTDIR ?=
CTEST_ARGS ?=
RUN_ARGS ?=

.PHONY: run test build bench asan deps clean format format-check check-includes tidy install uninstall package \
        package-check

deps:
	@scripts/install-deps

build: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)
	@ln -sfn release/oreworks build/oreworks

run: build
	build/oreworks $(RUN_ARGS)

test: build
	ctest --preset release -j $(JOBS) $(CTEST_ARGS)

# The program, its assets, menu entry, icons, AppStream data and manual page under PREFIX
# (within DESTDIR when set). build/release/installed-files.txt keeps the list, DESTDIR included,
# for `make uninstall` (CMake's own list leaves DESTDIR out and is rewritten by any install, such
# as the tests' own).
install: build
	@DESTDIR="$(DESTDIR)" cmake --install build/release --prefix "$(PREFIX)"
	@sed 's|^|$(DESTDIR)|' build/release/install_manifest.txt >build/release/installed-files.txt

# Removes what the last `make install` put in place; the players' own files stay in their folders.
uninstall:
	@scripts/uninstall build/release/installed-files.txt

# A Debian package of the release build: build/release/oreworks_<version>_<arch>.deb.
package: build
	@cd build/release && cpack -G DEB >/dev/null && ls -1 "$$PWD"/oreworks_*.deb

# The package built, unpacked into a scratch root and its program run from there.
package-check: package
	@scripts/check-package build/release

# Stops at the first benchmark program that fails or reports an error.
bench: build
	@scripts/run-benchmarks build/release/bench

asan: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS) $(CTEST_ARGS)

format: deps
	@scripts/format

format-check: deps
	@scripts/format --check

check-includes: deps
	@scripts/check-includes

tidy: build
	@git ls-files 'src/*.cpp' | xargs clang-tidy -p build/release --quiet --extra-arg=-Wno-unknown-warning-option

clean:
	rm -rf build
