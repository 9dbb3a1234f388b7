# The two commands of the project: `make run` and `make test`. Both set everything up first.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: setup configure build test run

setup:
	scripts/setup

configure: setup
	cmake -S . -B $(BUILD_DIR) -G Ninja

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# Builds only the program and what it links (the tests and benchmarks are `make test`'s), then starts it.
run:
	@if [ -z "$$DISPLAY" ]; then \
	  echo "make run: there is no X display to show Padwright on (DISPLAY is not set)."; \
	  echo "Start it from a desktop session, or use 'make test' to build and test without one."; \
	  exit 1; \
	fi
	$(MAKE) configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target padwright
	$(BUILD_DIR)/app/padwright
