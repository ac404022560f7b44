MAKEFLAGS += --no-print-directory

# Two entry points for a fresh Debian 12 machine:
#   make run   - installs what is missing, builds and starts zel-cnc on the simulated machine
#   make test  - the same set-up, then builds and runs every test headless
#   make bench - the benchmarks (Release build)
#   make fuzz  - the fuzz targets of the job-file readers (clang), FUZZ_SECONDS each (default 600)

PACKAGES := cmake make g++ pkg-config qt6-base-dev libgl-dev libgtest-dev libgmock-dev \
            libbenchmark-dev fonts-dejavu-core fonts-dejavu-extra
BUILD    := build
JOBS     := $(shell nproc 2>/dev/null || echo 4)
FUZZ_PACKAGES := clang libclang-rt-14-dev
BENCH_PACKAGES := gerbv
FUZZ_SECONDS  ?= 600
HEADLESS := QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$${XDG_RUNTIME_DIR:-$$(mktemp -d)}

# Under sudo the packages are installed as root, and the program is built and run as the user
# who called sudo, so that the build folders stay theirs.
AS_USER := $(if $(and $(SUDO_USER),$(filter 0,$(shell id -u))),sudo -E -u $(SUDO_USER),)

.PHONY: run test bench fuzz deps fuzz-deps bench-deps configure build start check measure fuzzing

run: deps
	@$(AS_USER) $(MAKE) start

test: deps
	@$(AS_USER) $(MAKE) check

bench: deps
	@$(MAKE) bench-deps
	@$(AS_USER) $(MAKE) measure

fuzz: deps
	@$(MAKE) fuzz-deps
	@$(AS_USER) $(MAKE) fuzzing

fuzz-deps:
	@$(MAKE) deps PACKAGES="$(FUZZ_PACKAGES)"

# gerbv, the Gerber viewer the preview is compared with; without it the bench says so.
bench-deps:
	@$(MAKE) deps PACKAGES="$(BENCH_PACKAGES)" || echo "the Gerber preview is measured without gerbv"

deps:
	@missing=""; \
	for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "installing:$$missing"; \
	    apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $$missing; \
	  else \
	    echo "missing packages; run:"; echo "  sudo apt-get update && sudo apt-get install -y$$missing"; exit 1; \
	  fi; \
	fi

configure:
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

start: configure
	@cmake --build $(BUILD) -j $(JOBS) --target zel-cnc
	cd $(BUILD)/bin && ./zel-cnc

check: build
	cd $(BUILD) && $(HEADLESS) ctest --output-on-failure -j $(JOBS)

measure:
	@cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DZEL_BENCH=ON >/dev/null
	@cmake --build build-bench -j $(JOBS) --target zel-bench
	cd build-bench/bin && $(HEADLESS) ./zel-bench

fuzzing:
	@cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DZEL_FUZZ=ON -DZEL_FUZZ_SECONDS=$(FUZZ_SECONDS) >/dev/null
	@cmake --build build-fuzz -j $(JOBS) --target fuzz-run
