# Front door of the build. `make run` and `make test` work on a fresh Debian 12 machine.
# Each preset builds in its own folder: build/release (GCC), build/debug, build/asan (Clang);
# build/oreworks points at the release program.
JOBS ?= $(shell nproc)
CTEST_ARGS ?=
RUN_ARGS ?=

.PHONY: run test build bench asan deps clean format format-check check-includes tidy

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
