# The two entry points: `make run` and `make test`. Both install what is missing first.
# `make bench` measures the program beside its references and `make soak` runs it for hours (neither
# is part of `make test`).
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all deps page shell run test bench soak fuzz-build fuzz

all: shell

deps:
	@bash tools/install-deps

frontend/node_modules/.package-lock.json: frontend/package-lock.json | deps
	cd frontend && npm ci --no-audit --no-fund

page: frontend/node_modules/.package-lock.json
	cd frontend && npx tsc -p . && npx vite build

shell: page
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

run: shell
	./$(BUILD)/brindlet

# The fuzz targets' own clang configuration, with the address and undefined-behaviour sanitizers.
FUZZ_BUILD = $(BUILD)/fuzz
FUZZ_CXX ?= clang++-19
FUZZ_SECONDS ?= 600

fuzz-build: page
	cmake -S fuzz -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=$(FUZZ_CXX)
	cmake --build $(FUZZ_BUILD) -j $(JOBS)

# Each target for FUZZ_SECONDS, growing its corpus in the build folder.
fuzz: fuzz-build
	set -e; for bin in $(FUZZ_BUILD)/fuzz_*; do \
	  name=$${bin##*/fuzz_}; mkdir -p $(FUZZ_BUILD)/corpus/$$name; \
	  $$bin -max_total_time=$(FUZZ_SECONDS) $(FUZZ_BUILD)/corpus/$$name fuzz/seeds/$$name; \
	done

test: shell fuzz-build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The program side by side with its references on a desktop of its own with a D-Bus session (the
# native reference needs one), which writes bench/RESULTS.md.
bench: shell $(BUILD)/bench/load_signal.so
	@bash tools/install-deps --bench
	BENCH_BUILD=$(BUILD) dbus-run-session -- tests/desktop/xsession -- /usr/bin/python3 bench/bench.py

$(BUILD)/bench/load_signal.so: bench/load_signal.c
	mkdir -p $(@D)
	cc -O2 -Wall -Wextra -Werror -shared -fPIC -o $@ $<

# The program counting for SOAK_HOURS (8) in one-minute phases: the growth of its memory and the
# credited minutes against the elapsed time (bench/soak.py).
soak: shell $(BUILD)/bench/load_signal.so
	@bash tools/install-deps --bench
	BENCH_BUILD=$(BUILD) tests/desktop/xsession -- /usr/bin/python3 bench/soak.py
