# Set-up and everyday commands. Every target first installs the Debian
# packages that are missing, so that a fresh machine needs nothing else.

# What building, running and testing need: `make build`, `make run`,
# `make test` and `make package` install these. qt6-charts-dev's CMake files
# need libqt6opengl6-dev, which it does not pull in; qt6-tools-dev holds the
# CMake files of qt6-l10n-tools, the translation tools; the window tests turn
# accessibility on through qt6-base-private-dev. The tests validate the
# desktop files and build, unpack and read the package (the last line).
PACKAGES := cmake g++ make qt6-base-dev qt6-svg-dev qt6-charts-dev libqt6opengl6-dev \
            qt6-tools-dev qt6-l10n-tools qt6-base-private-dev \
            libcli11-dev libgtest-dev fonts-liberation fonts-symbola xdg-utils python3 \
            dpkg-dev file desktop-file-utils appstream groff-base
# What the other commands add on top: the sanitizer builds of `make check`
# (which builds the benchmarks too, so that they keep compiling) and its X
# server, window manager and X libraries for the desktop tests, the
# benchmarks, their instruction counts and the X server and xcb platform they
# measure the window on, and the fresh system of `make package-check`.
CHECK_PACKAGES         := clang libclang-rt-14-dev libbenchmark-dev \
                          xvfb openbox libx11-dev libxtst-dev
BENCH_PACKAGES         := libbenchmark-dev valgrind xvfb qt6-qpa-plugins
PACKAGE_CHECK_PACKAGES := mmdebstrap
BUILD    := build
# `make web`: the web edition in $(WEB), built with Debian's emscripten; `make
# web-test` drives it in Debian's chromium with puppeteer-core from the npm
# registry, at the versions web/tests/package-lock.json pins.
WEB_PACKAGES := emscripten chromium nodejs
WEB          := $(BUILD)/web
WEB_FLAVOURS := page worker threads node
# Debian's emscripten finds its node modules (acorn) only here.
WEB_ENV      := NODE_PATH=/usr/share/nodejs
JOBS     := $(shell nproc 2>/dev/null || echo 2)

# `make check`: the whole suite under AddressSanitizer and
# UndefinedBehaviorSanitizer, with the fuzz targets and the program on a real
# X server (tests/desktop), and the tests labelled "threads" under
# ThreadSanitizer, each in a build folder of its own.
CHECK_CXX    := clang++-14
# Both are Debug builds, optimised, so that assert and Q_ASSERT stay on (Qt's
# CMake files define QT_NO_DEBUG for every other build type).
CHECK_CONFIG := -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O2 -g" \
                -DCMAKE_CXX_COMPILER=$(CHECK_CXX)
ASAN_BUILD   := build-asan
TSAN_BUILD   := build-tsan
FUZZ_RUNS    := 200000
FUZZ_SECONDS := 600
SUPPRESSIONS := $(CURDIR)/tests/sanitizer_suppressions.txt
ASAN_ENV     := ASAN_OPTIONS=detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1 \
                UBSAN_OPTIONS=print_stacktrace=1 \
                LSAN_OPTIONS=suppressions=$(SUPPRESSIONS):print_suppressions=0
TSAN_ENV     := TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=$(CURDIR)/tests/thread_suppressions.txt

.PHONY: all deps check-deps bench-deps configure build run test bench bench-build check \
        asan-build fuzz package package-check clean web-deps web web-test web-bench

all: build

# Installs those of the packages $(1) that are missing.
define install_missing
@missing=""; \
for p in $(1); do \
  dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' \
    || missing="$$missing $$p"; \
done; \
if [ -n "$$missing" ]; then \
  sudo=""; [ "$$(id -u)" -eq 0 ] || sudo=sudo; \
  echo "Installing:$$missing"; \
  $$sudo apt-get -o DPkg::Lock::Timeout=600 update && \
  $$sudo env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 \
    install -y --no-install-recommends $$missing; \
fi
endef

deps:
	$(call install_missing,$(PACKAGES))

check-deps: deps
	$(call install_missing,$(CHECK_PACKAGES))

bench-deps: deps
	$(call install_missing,$(BENCH_PACKAGES))

web-deps: deps
	$(call install_missing,$(WEB_PACKAGES))

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/shell/vorlix

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The benchmarks are built in $(BUILD) from the first `make bench` or
# `make check` on.
bench-build: configure
	cmake -S . -B $(BUILD) -DVORLIX_BUILD_BENCH=ON
	cmake --build $(BUILD) -j $(JOBS)

# Every benchmark, each goal printed met or missed; fails after the last when
# one was missed.
bench: bench-deps
	$(MAKE) --no-print-directory bench-build
	bench/run_benchmarks.sh $(BUILD)

check: test check-deps
	$(MAKE) --no-print-directory bench-build
	$(MAKE) --no-print-directory asan-build
	$(ASAN_ENV) ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)
	@tests/checks/randomised_figures.sh $(ASAN_BUILD)
	cmake -S . -B $(TSAN_BUILD) $(CHECK_CONFIG) \
	  -DVORLIX_SANITIZE=thread -DVORLIX_BUILD_BENCH=OFF -DVORLIX_DESKTOP_TESTS=ON
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target thread_tests
	$(TSAN_ENV) ctest --test-dir $(TSAN_BUILD) --output-on-failure -j $(JOBS) -L threads \
	  --no-tests=ignore

asan-build: check-deps
	cmake -S . -B $(ASAN_BUILD) $(CHECK_CONFIG) \
	  -DVORLIX_SANITIZE=address,undefined -DVORLIX_BUILD_BENCH=OFF -DVORLIX_BUILD_FUZZ=ON \
	  -DVORLIX_FUZZ_RUNS=$(FUZZ_RUNS) -DVORLIX_DESKTOP_TESTS=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)

# Every fuzz target at once, for FUZZ_SECONDS each (0: until interrupted),
# keeping what they find in $(ASAN_BUILD)/fuzz.
fuzz: asan-build
	$(ASAN_ENV) fuzz/run_fuzzers.sh $(ASAN_BUILD)/fuzz $(FUZZ_SECONDS)

# vorlix_<version>_amd64.deb in this folder: apt-get install ./vorlix_*.deb
package: build
	rm -f vorlix_*.deb $(BUILD)/vorlix_*.deb
	cd $(BUILD) && cpack -G DEB
	cp $(BUILD)/vorlix_*.deb .

# Installs that package on a fresh Debian 12 system built for the purpose and
# starts the program there (as root; fetches the system from the archive).
package-check: package
	$(call install_missing,$(PACKAGE_CHECK_PACKAGES))
	tests/checks/fresh_machine_install.sh vorlix_*.deb

# One build folder for each flavour of the WebAssembly modules (web/CMakeLists.txt),
# then the site: the pages, their modules, pictures, help and translations.
web: web-deps
	@for flavour in $(WEB_FLAVOURS); do \
	  $(WEB_ENV) emcmake cmake -S web -B $(BUILD)/web-$$flavour -DVORLIX_WEB_FLAVOUR=$$flavour \
	    > /dev/null && \
	  $(WEB_ENV) cmake --build $(BUILD)/web-$$flavour -j $(JOBS) || exit 1; \
	done
	rm -rf $(WEB) && mkdir -p $(WEB)
	cp web/site/* resources/vorlix.htm resources/vorlix.svg resources/run.svg resources/step.svg \
	   resources/pause.svg resources/reset.svg resources/help.svg $(WEB)/
	cp $(BUILD)/web-page/vorlix_page.js $(BUILD)/web-worker/vorlix_worker.js $(WEB)/
	cp $(BUILD)/web-threads/vorlix_threads.js $(BUILD)/web-threads/vorlix_threads.wasm \
	   $(BUILD)/web-threads/vorlix_threads.worker.js $(WEB)/
	python3 web/tools/translations.py $(WEB)/translations.js resources/translations/*.ts
	@echo "The web edition is in $(WEB): open $(WEB)/index.html"

# The GoogleTest programs and vorlix-experiment under node, against the native
# program; then the pages in headless chromium.
web-test: web build
	cd web/tests && npm ci --no-audit --no-fund --loglevel=error
	$(WEB_ENV) VORLIX_BUILD=$(CURDIR)/$(BUILD) node --test --test-concurrency=1 web/tests/

# The pages' speed, load time and size against the native program.
web-bench: web build
	cd web/tests && npm ci --no-audit --no-fund --loglevel=error
	$(WEB_ENV) VORLIX_BUILD=$(CURDIR)/$(BUILD) node web/bench/web_bench.mjs

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD) vorlix_*.deb
