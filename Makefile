# Set-up, build, run and test on Debian 12. Every dependency is installed here.
BUILD ?= build
JOBS ?= $(shell nproc)
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

DEB_PACKAGES := \
	cmake ninja-build g++ make pkg-config \
	qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6svg6 qt6-qpa-plugins qt6-translations-l10n \
	libemf2svg-dev libemf-dev libjpeg62-turbo-dev fonts-liberation2 \
	libcurl4-openssl-dev libsodium-dev minisign \
	libgtest-dev libgmock-dev libbenchmark-dev \
	poppler-utils xvfb xauth python3-pyatspi at-spi2-core dbus \
	cups cups-daemon cups-client cups-ipp-utils

.PHONY: deps build run test bench install clean

deps:
	@missing=$$(for p in $(DEB_PACKAGES); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q '^install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
		echo "Installing: $$missing"; \
		$(SUDO) apt-get update -qq && \
		DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq --no-install-recommends $$missing; \
	fi

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

# Opens a copy of the example class, so that saving never changes the committed file.
run: deps build
	cp examples/przyklad.tlmr $(BUILD)/przyklad.tlmr
	$(BUILD)/bin/telmora $(abspath $(BUILD))/przyklad.tlmr

test: deps build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: deps build
	$(BUILD)/bin/telmora_bench

install: build
	cmake --install $(BUILD) --prefix $(or $(PREFIX),/usr/local)

clean:
	rm -rf $(BUILD)
