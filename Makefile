# Zonkar: every target installs what it needs, builds into build/ and runs from there.
BUILD   ?= build
JOBS    ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

# Debian packages the build, the tests and the benchmarks need.
PACKAGES = cmake g++ make pkg-config python3 libsdl2-dev libpng-dev libgtest-dev libgmock-dev \
           libbenchmark-dev xvfb xdotool x11-apps x11-utils openbox imagemagick time \
           desktop-file-utils appstream lintian dpkg-dev file

# The fuzz targets are built with clang and its libFuzzer.
FUZZ_PACKAGES = clang libclang-rt-14-dev

# The sanitizer build (tests, soak) and the fuzz build keep their own directories.
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

# make install: the game, its data and its desktop files under PREFIX (DESTDIR honoured).
PREFIX ?= /usr/local

.PHONY: all deps configure build data run install package test asan-build bench soak fuzz screenshots contact-sheet references clean

all: build

deps:
	@missing=""; for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get update -qq && \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $$missing; \
	fi

configure: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

data: build
	@if [ ! -f $(BUILD)/data/PALDATAZonkar.PAL ]; then \
	  echo "The game's data is missing: build/data/ was not generated (tools/gen)."; exit 1; fi

run: data
	cd $(BUILD)/data && ../zonkar

install: data
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# A .deb of everything make install puts, under /usr: build/zonkar_VERSION_ARCH.deb.
package: data
	cd $(BUILD) && cpack -G DEB

# The suite, then the same suite built with AddressSanitizer and UndefinedBehaviorSanitizer,
# where any report fails the run. The whole real-window test runs in the first build; the
# sanitizer build runs the SDL program through its first session only.
test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) -LE soak
	$(MAKE) asan-build
	$(SANITIZER_ENV) ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS) -LE 'soak|sdl'

# The README's pictures in docs/: the headless runner on the generated data, from a fixed
# start tick, with keys planned and checked against its trace.
screenshots: build
	$(BUILD)/tests/readme_pictures docs

# Every screen of the game on one sheet, in build/contact-sheet.png, to look at after a
# change to the art (tools/contact_sheet.py says which screens).
contact-sheet: build
	python3 tools/contact_sheet.py $(BUILD) $(BUILD)/contact-sheet.png

# Renews the reference pictures in tests/pictures/refs/ from this build: after a change
# that is meant to change what the player sees (the font, the level layout). Look at
# every renewed picture (git diff shows which) before committing them.
references: build
	ZONKAR_RENEW_PICTURES=1 $(BUILD)/tests/picture_tests
	ZONKAR_RENEW_PICTURES=1 $(BUILD)/tests/picture_unit_tests

asan-build: deps
	cmake -S . -B $(ASAN_BUILD) -DZONKAR_SANITIZE=ON -DZONKAR_SDL=ON $(CMAKE_FLAGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)

# 100,000 play frames under AddressSanitizer.
soak: asan-build
	$(SANITIZER_ENV) ctest --test-dir $(ASAN_BUILD) --output-on-failure -V -L soak

# Each fuzz target for a fixed number of runs; FUZZ_RUNS_BMP, FUZZ_RUNS_WAV and
# FUZZ_RUNS_PAL change the counts.
fuzz: data
	$(MAKE) deps PACKAGES="$(FUZZ_PACKAGES)"
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DZONKAR_FUZZ=ON -DZONKAR_SANITIZE=ON -DZONKAR_SDL=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_all
	fuzz/run_fuzz.sh $(FUZZ_BUILD) $(BUILD)/data

# Every performance figure, measured on this machine, in one table (bench/bench.sh), in
# the build's own type: RelWithDebInfo (-O2) unless configured otherwise.
bench: data
	bench/bench.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
