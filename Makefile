# Zonkar: every target installs what it needs, builds into build/ and runs from there.
BUILD   ?= build
JOBS    ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

# Debian packages the build, the tests and the benchmarks need.
PACKAGES = cmake g++ make pkg-config python3 libsdl2-dev libpng-dev libgtest-dev libgmock-dev \
           libbenchmark-dev xvfb xdotool x11-apps x11-utils openbox imagemagick time \
           desktop-file-utils appstream lintian dpkg-dev file

# The Windows programs: Debian's mingw-w64 cross compiler, GoogleTest's sources, and
# Wine to run them here; ImageMagick cuts the icon, zip packs them.
WINDOWS_PACKAGES = g++-mingw-w64-x86-64 googletest imagemagick wine wine64 zip unzip
WINDOWS_BUILD ?= build-win

# The fuzz targets are built with clang and its libFuzzer.
FUZZ_PACKAGES = clang libclang-rt-14-dev

# The sanitizer build (tests, soak) and the fuzz build keep their own directories.
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

# make install: the game, its data and its desktop files under PREFIX (DESTDIR honoured).
PREFIX ?= /usr/local

.PHONY: all deps configure build data run install package test asan-build bench soak fuzz screenshots \
        contact-sheet references clean windows windows-zip

# The browser build: Debian's emscripten compiles the game into build-web/; the browser
# tests and benchmarks drive Debian's chromium from node with playwright-core from npm
# (pinned in tests/web/package-lock.json), which downloads no browser.
WEB_BUILD ?= build-web
WEB_PACKAGES = emscripten
WEB_TEST_PACKAGES = chromium
# Emscripten's tools need acorn from Debian's node modules, wherever the node in use looks.
WEB_ENV = NODE_PATH=/usr/share/nodejs:/usr/lib/nodejs
.PHONY: web serve web-test-deps web-test bench-web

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
# The Windows programs are tested too: their own unit tests under Wine, and the Linux
# build's whole-program and real-window suites driven against them (label windows).
test: build windows
	cmake -S . -B $(BUILD) -DZONKAR_WINDOWS_BUILD=$(abspath $(WINDOWS_BUILD)) > /dev/null
	ctest --test-dir $(BUILD) --output-on-failure --no-tests=error -j $(JOBS) -LE soak
	ctest --test-dir $(WINDOWS_BUILD) --output-on-failure --no-tests=error -j $(JOBS)
	$(MAKE) asan-build
	$(SANITIZER_ENV) ctest --test-dir $(ASAN_BUILD) --output-on-failure --no-tests=error -j $(JOBS) -LE 'soak|sdl'
	$(MAKE) web-test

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
	$(SANITIZER_ENV) ctest --test-dir $(ASAN_BUILD) --output-on-failure --no-tests=error -V -L soak

# Each fuzz target for a fixed number of runs; FUZZ_RUNS_BMP, FUZZ_RUNS_WAV and
# FUZZ_RUNS_PAL change the counts.
fuzz: data
	$(MAKE) deps PACKAGES="$(FUZZ_PACKAGES)"
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DZONKAR_FUZZ=ON -DZONKAR_SANITIZE=ON -DZONKAR_SDL=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_all
	fuzz/run_fuzz.sh $(FUZZ_BUILD) $(BUILD)/data

# Every performance figure, measured on this machine, in one table (bench/bench.sh), in
# the build's own type: RelWithDebInfo (-O2) unless configured otherwise.
# The Windows program is measured too, under Wine (its figures in a table of their own).
bench: data windows
	bench/bench.sh $(BUILD) $(WINDOWS_BUILD)
	$(MAKE) bench-web

# zonkar.exe, zonkar-headless.exe, the generator and the test programs for 64-bit
# Windows, cross-built with the same CMake files (cmake/toolchain-mingw64.cmake).
windows:
	$(MAKE) deps PACKAGES="$(WINDOWS_PACKAGES)"
	cmake -S . -B $(WINDOWS_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw64.cmake $(CMAKE_FLAGS)
	cmake --build $(WINDOWS_BUILD) -j $(JOBS)

# build-win/zonkar-windows.zip: the game, its data beside it and a short README.
windows-zip: windows
	cmake --build $(WINDOWS_BUILD) --target windows_zip


# The page and its files in build-web/ (index.html, zonkar.js, zonkar.wasm, zonkar.data),
# with the data the native build generates; then the size of the whole download.
web: configure
	$(MAKE) deps PACKAGES="$(WEB_PACKAGES)"
	cmake --build $(BUILD) -j $(JOBS) --target zonkar-headless zonkar_data
	$(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release \
	  -DZONKAR_WEB_DATA=$(abspath $(BUILD))/data -DZONKAR_HEADLESS=$(abspath $(BUILD))/zonkar-headless
	$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)
	tools/web/download_size.sh $(WEB_BUILD)

# The page on 127.0.0.1, at a free port it prints.
serve: web
	node tools/web/serve.mjs $(WEB_BUILD)

# Chromium, npm when the node in use has none, and playwright-core into build-web/node/;
# before the browser build is configured, which registers its tests only when it finds
# Chromium.
web-test-deps:
	$(MAKE) deps PACKAGES="$(WEB_TEST_PACKAGES)"
	command -v npm >/dev/null || $(MAKE) deps PACKAGES=npm
	mkdir -p $(WEB_BUILD)/node
	if ! cmp -s tests/web/package-lock.json $(WEB_BUILD)/node/package-lock.json || \
	   [ ! -d $(WEB_BUILD)/node/node_modules/playwright-core ]; then \
	  cp tests/web/package.json tests/web/package-lock.json $(WEB_BUILD)/node/ && \
	  (cd $(WEB_BUILD)/node && npm ci --no-audit --no-fund); fi

web-test: web-test-deps
	$(MAKE) web
	ctest --test-dir $(WEB_BUILD) --output-on-failure --no-tests=error

# Frame rhythm in play, processor use at the menu and load to first picture, in Chromium.
bench-web: web-test-deps
	$(MAKE) web
	node bench/web_bench.mjs --web $(WEB_BUILD) --serve tools/web/serve.mjs \
	  --modules $(WEB_BUILD)/node/node_modules --chromium $$(command -v chromium)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(WINDOWS_BUILD) $(WEB_BUILD)
