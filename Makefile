# Set-up and everyday commands. Every target first installs the Debian
# packages that are missing, so that a fresh machine needs nothing else.

# qt6-charts-dev's CMake files need libqt6opengl6-dev, which it does not pull in.
PACKAGES := cmake g++ make qt6-base-dev qt6-svg-dev qt6-charts-dev libqt6opengl6-dev \
            libgtest-dev libgmock-dev libbenchmark-dev valgrind fonts-liberation \
            fonts-symbola xdg-utils \
            dpkg-dev file desktop-file-utils appstream groff-base mmdebstrap
BUILD    := build
JOBS     := $(shell nproc 2>/dev/null || echo 2)

.PHONY: all deps configure build run test bench package package-check clean

all: build

deps:
	@missing=""; \
	for p in $(PACKAGES); do \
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

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/shell/vorlix

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

bench: build
	$(BUILD)/bench/engine_bench
	$(BUILD)/bench/window_bench
	$(BUILD)/bench/log_memory
	bench/instructions_per_offspring.sh $(BUILD)/bench/engine_instructions
	bench/chart_instructions.sh $(BUILD)/bench/chart_instructions

# vorlix_<version>_amd64.deb in this folder: apt-get install ./vorlix_*.deb
package: build
	rm -f vorlix_*.deb $(BUILD)/vorlix_*.deb
	cd $(BUILD) && cpack -G DEB
	cp $(BUILD)/vorlix_*.deb .

# Installs that package on a fresh Debian 12 system built for the purpose and
# starts the program there (as root; fetches the system from the archive).
package-check: package
	tests/checks/fresh_machine_install.sh vorlix_*.deb

clean:
	rm -rf $(BUILD) vorlix_*.deb
