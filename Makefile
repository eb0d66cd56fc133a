# Rollkey: `make run` plays the game, `make test` runs every test, `make bench` prints the figures,
# `make screenshots` draws every scene and menu into docs/screenshots/.
BUILD_DIR ?= build/release
JOBS ?= $(shell nproc 2>/dev/null || echo 4)
CTEST_JOBS ?= $(JOBS)

.PHONY: all deps build run test bench screenshots asan clean

all: build

deps:
	@scripts/install-deps

$(BUILD_DIR)/build.ninja:
	@cmake --preset release >/dev/null

build: deps $(BUILD_DIR)/build.ninja
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@scripts/run-game $(BUILD_DIR) $(ARGS)

test: build
	@ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(CTEST_JOBS) --timeout 600

bench: build
	@scripts/run-benchmarks $(BUILD_DIR)

screenshots: build
	@scripts/screenshots $(BUILD_DIR)

# The tests under the address and undefined-behaviour sanitizers.
asan: deps
	@cmake --preset asan >/dev/null
	@cmake --build build/asan -j $(JOBS)
	@ctest --test-dir build/asan --output-on-failure -j $(CTEST_JOBS) --timeout 1200

# The content loader and input-file reader under libFuzzer (clang, address sanitizer), for
# FUZZ_SECONDS seconds; a crashing input lands in build/fuzz/crashes/.
FUZZ_SECONDS ?= 60
.PHONY: fuzz
fuzz: deps
	@cmake --preset fuzz >/dev/null
	@cmake --build build/fuzz --target content_fuzz -j $(JOBS)
	@fuzz/run-content-fuzz build/fuzz $(FUZZ_SECONDS)

clean:
	@rm -rf build
