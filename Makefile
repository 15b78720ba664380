# make run    set up, build (release) and start VELORA on the sample project
#             (without a display: as make run-virtual)
# make run-virtual  the same on a virtual display, saving its picture (no screen needed)
# make test   set up, build with the sanitizers and run every test
# make test-release  build the release configuration make run uses, with its
#             tests, and run them (build/release-tests)
# make bench  build (release) and run the benchmarks
# make fuzz   build the fuzz targets (clang) and run each for FUZZ_SECONDS,
#             FUZZ_JOBS of them at once
# make gallery  build (release) and snap every screen the installation
#             defines on a virtual display: run/gallery/index.html

JOBS ?= $(shell nproc)
RELEASE := build/release
RELEASE_TESTS := build/release-tests
ASAN := build/asan
DRIVE_C := run/drive_c

.PHONY: run run-virtual test test-release bench fuzz setup release gallery

setup:
	@scripts/setup

# The release tree: make run builds the installation image in it and nothing
# more; the gallery adds the program that walks the screens.
release: setup
	@cmake -S . -B $(RELEASE) -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELORA_TESTS=OFF >/dev/null
	@cmake --build $(RELEASE) -j $(JOBS) --target image

run: release
	@scripts/run-velora $(RELEASE) $(DRIVE_C) $(RUN_SECONDS)

run-virtual: release
	@scripts/setup virtual
	@scripts/run-velora $(RELEASE) $(DRIVE_C) --virtual $(RUN_SECONDS)

# The desktop tests drive the programs under a window manager as well.
test: setup
	@scripts/setup virtual
	@cmake -S . -B $(ASAN) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELORA_SANITIZE=ON >/dev/null
	@cmake --build $(ASAN) -j $(JOBS)
	@cd $(ASAN) && ctest -j $(JOBS) --output-on-failure --no-tests=error

# The release configuration with its tests, in a tree of its own beside
# make run's (the compiler cache serves both).
test-release: setup
	@scripts/setup virtual
	@cmake -S . -B $(RELEASE_TESTS) -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELORA_TESTS=ON >/dev/null
	@cmake --build $(RELEASE_TESTS) -j $(JOBS)
	@cd $(RELEASE_TESTS) && ctest -j $(JOBS) --output-on-failure --no-tests=error

bench: setup
	@cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELORA_TESTS=OFF -DVELORA_BENCH=ON >/dev/null
	@cmake --build build/bench -j $(JOBS)
	@for b in build/bench/bench/*_bench; do [ -x "$$b" ] && "$$b"; done; true

FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= 1
RUN_SECONDS ?= 20

fuzz: setup
	@scripts/setup fuzz
	@cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang \
	  -DCMAKE_CXX_COMPILER=clang++ -DVELORA_FUZZ=ON -DVELORA_TESTS=OFF >/dev/null
	@cmake --build build/fuzz -j $(JOBS) --target fuzz_targets
	@scripts/fuzz build/fuzz $(FUZZ_SECONDS) $(FUZZ_JOBS)

gallery: release
	@cmake --build $(RELEASE) -j $(JOBS) --target gallery_demo
	@tools/gallery/gallery $(RELEASE) run/gallery
