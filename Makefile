# Zonkar: every target installs what it needs, builds into build/ and runs from there.
BUILD   ?= build
JOBS    ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

# Debian packages the build, the tests and the benchmarks need.
PACKAGES = cmake g++ make pkg-config libsdl2-dev libpng-dev libgtest-dev libgmock-dev \
           libbenchmark-dev xvfb xdotool x11-apps imagemagick

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: all deps configure build data run test bench soak fuzz screenshots clean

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

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) -LE soak

clean:
	rm -rf $(BUILD)
