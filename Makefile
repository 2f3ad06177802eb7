# The two entry points: `make run` and `make test`. Both install what is missing first.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all deps page shell run test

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

test: shell
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
