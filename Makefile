# make run: set up, build and start the program on its built tables.
# make test: set up, build and run every test.
BUILD ?= build
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: all deps configure build run test bench clean

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@cd $(BUILD)/data && ../dorvan $(ARGS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600

bench: build
	@bash bench/run.sh $(BUILD)

clean:
	rm -rf $(BUILD)

# make html: the course as a static web site in $(BUILD)/html/.
.PHONY: html
html: build
	@$(BUILD)/dorvan-data html data $(BUILD)/html
