# Set-up, build, run and test on Debian 12. Every dependency is installed here.
BUILD ?= build
JOBS ?= $(shell nproc)
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

DEB_PACKAGES := \
	cmake ninja-build g++ make pkg-config \
	qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6svg6 qt6-qpa-plugins qt6-translations-l10n \
	libemf2svg-dev libemf-dev libjpeg62-turbo-dev libfontconfig-dev fonts-liberation2 \
	libcurl4-openssl-dev libsodium-dev minisign \
	libgtest-dev libgmock-dev libbenchmark-dev \
	poppler-utils xvfb xauth python3-pyatspi at-spi2-core dbus \
	cups cups-daemon cups-client cups-ipp-utils libcups2-dev \
	clang libclang-rt-14-dev \
	desktop-file-utils shared-mime-info dpkg-dev file \
	time

.PHONY: deps build run test bench install clean test-sanitize fuzz stress package \
	windows-toolchain windows windows-setup windows-test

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

# Every test again in a second tree built with AddressSanitizer and UndefinedBehaviorSanitizer
# (light optimisation, line tables only, so that it builds and runs in reasonable time).
# A finding fails the test it happens in; leaks of the libraries below us are suppressed in
# tests/sanitize/lsan.supp.
SANITIZE_BUILD ?= build-asan
SANITIZE_ENV := ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1 \
	LSAN_OPTIONS=suppressions=$(abspath tests/sanitize/lsan.supp):print_suppressions=0 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

$(SANITIZE_BUILD)/build.ninja:
	cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1" \
		-DTELMORA_SANITIZE=ON -DTELMORA_LAYER_CHECK=OFF -DTELMORA_BUILD_BENCH=OFF

test-sanitize: deps $(SANITIZE_BUILD)/build.ninja
	$(SANITIZE_ENV) cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && $(SANITIZE_ENV) ctest --output-on-failure -j $(JOBS)

# The libFuzzer programs of tests/fuzz, built with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer too) and run one after the other, FUZZ_SECONDS each, on the
# project's own files. An input that crashes a target is kept in tests/fuzz/regressions/,
# which ctest replays: commit it with the fix. FUZZ_TARGETS="settings emblem" picks targets.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?=

$(FUZZ_BUILD)/build.ninja:
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DTELMORA_FUZZ=ON -DTELMORA_LAYER_CHECK=OFF -DTELMORA_BUILD_BENCH=OFF \
		-DTELMORA_FUZZ_DATA_DIR=$(abspath $(BUILD))/share/zelvor-telmora

fuzz: deps build $(FUZZ_BUILD)/build.ninja
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target telmora_fuzzers
	tests/fuzz/run_fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_TARGETS)

# Kill tests at length: thousands of SIGKILLs while files are rewritten, then 1,000 during
# add, replace, delete and save with records of 40 kB and 1,000 with records of 40 MB (about
# half an hour in all; STRESS_BIG_KILLS=100 for a shorter run).
STRESS_KILLS ?= 3000
STRESS_BIG_KILLS ?= 1000
stress: deps build
	TELMORA_KILLS=$(STRESS_KILLS) QT_QPA_PLATFORM=offscreen $(BUILD)/bin/test_core --gtest_filter='KillTest.RewrittenFiles*'
	TELMORA_KILLS=1000 TELMORA_RECORD_KB=40 QT_QPA_PLATFORM=offscreen $(BUILD)/bin/test_core --gtest_filter='KillTest.AfterEveryKill*'
	TELMORA_KILLS=$(STRESS_BIG_KILLS) TELMORA_RECORD_KB=40960 QT_QPA_PLATFORM=offscreen $(BUILD)/bin/test_core --gtest_filter='KillTest.AfterEveryKill*'

# The Debian package $(BUILD)/zelvor-telmora_<version>_<arch>.deb.
package: deps build
	cmake --build $(BUILD) --target package

# Windows: cross-built with MinGW-w64 against Qt built from Debian's sources, run under Wine.
# make windows-toolchain makes the toolchain once (about 40 minutes on 2 cores) in
# WINDOWS_PREFIX; make windows builds build-win/ and lays out build-win/Zelvor-Telmora, the
# folder that runs on Windows as it is; make windows-test runs the tests under Wine.
WINDOWS_PREFIX ?= $(or $(TELMORA_MINGW_PREFIX),/opt/telmora-mingw)
WINDOWS_BUILD ?= build-win

windows-toolchain:
	TELMORA_MINGW_PREFIX=$(WINDOWS_PREFIX) JOBS=$(JOBS) tools/windows/make-toolchain.sh

$(WINDOWS_BUILD)/build.ninja:
	cmake -S . -B $(WINDOWS_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release \
		-DCMAKE_TOOLCHAIN_FILE=$(abspath tools/windows/mingw-toolchain.cmake) \
		-DTELMORA_MINGW_PREFIX=$(WINDOWS_PREFIX) \
		-DTELMORA_HOST_DATA_DIR=$(abspath $(BUILD))/share/zelvor-telmora

# The installation data comes from the Linux build (its pictures are drawn by tools run here).
windows: build $(WINDOWS_BUILD)/build.ninja
	cmake --build $(WINDOWS_BUILD) -j $(JOBS)
	tools/windows/lay-out.sh $(WINDOWS_BUILD) $(WINDOWS_PREFIX) $(BUILD)/share/zelvor-telmora

# The setup program build-win/zelvor-telmora-<version>-setup.exe (NSIS).
VERSION := $(shell awk '$$1 ~ /^project/ {print $$3}' CMakeLists.txt)
WINDOWS_SETUP = $(WINDOWS_BUILD)/zelvor-telmora-$(VERSION)-setup.exe
windows-setup: windows
	tools/windows/make-setup.sh $(WINDOWS_BUILD) $(VERSION) $(BUILD)/windows/zelvor-telmora.ico

# The tests under Wine, every document's PDF against the Linux build's (each text within
# 0.1 mm), then the setup program installed, used, updated and uninstalled in a fresh Wine
# prefix.
windows-test: windows-setup
	tools/windows/run-tests.sh $(WINDOWS_BUILD) $(WINDOWS_PREFIX)
	xvfb-run -a -s '-screen 0 1600x1200x24' tools/windows/compare-pdf.sh $(BUILD) $(WINDOWS_BUILD) $(WINDOWS_PREFIX)
	xvfb-run -a -s '-screen 0 1280x1024x24' tools/windows/test-setup.sh $(WINDOWS_BUILD) $(WINDOWS_PREFIX) \
		$(WINDOWS_SETUP) examples/przyklad.tlmr
