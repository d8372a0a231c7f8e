# Front door of the build. `make run` and `make test` work on a fresh Debian 12 machine.
JOBS ?= $(shell nproc)
CTEST_ARGS ?=
RUN_ARGS ?=

.PHONY: run test build bench asan deps clean format tidy

deps:
	@scripts/install-deps

build: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

run: build
	build/oreworks $(RUN_ARGS)

test: build
	ctest --preset release -j $(JOBS) $(CTEST_ARGS)

bench: build
	@for b in build/bench/bench_*; do echo "== $$b"; $$b --benchmark_min_time=0.2; done

asan: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS) $(CTEST_ARGS)

format:
	@git ls-files '*.h' '*.cpp' | xargs clang-format -i

tidy: build
	@git ls-files 'src/*.cpp' | xargs clang-tidy -p build --quiet --extra-arg=-Wno-unknown-warning-option

clean:
	rm -rf build
