# make run:     set up what the build needs, build the program and its tables, start it
# make test:    set up the test tools too, build everything, run every test
# make install: release build, stripped, into $(DESTDIR)$(PREFIX)
# make deb:     the Debian package, built from a clean copy of the tree
# make fuzz:    the table readers' and writers' fuzzers at length ($(FUZZ_SECONDS) s each)
# make asan:    the unit tests built with AddressSanitizer and UBSan
# make pictures: the README's pictures again, into docs/pictures/
BUILD ?= build
ASAN_BUILD ?= build-asan
RELEASE_BUILD ?= build-release
JOBS ?= $(shell nproc)
ARGS ?=
PREFIX ?= /usr/local
DESTDIR ?=
WERROR ?= OFF
FUZZ_SECONDS ?= 600
# Which packages a command sets up; see scripts/install-deps.sh.
DEPS = build

.PHONY: all deps configure build run test bench fuzz asan install deb clean pictures

all: build

test bench fuzz asan pictures: DEPS = test
deb: DEPS = deb

deps:
	@bash scripts/install-deps.sh $(DEPS)

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDORVAN_WERROR=$(WERROR) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: configure
	@cmake --build $(BUILD) -j $(JOBS) --target dorvan data
	@cd $(BUILD)/data && ../dorvan $(ARGS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600

bench: build
	@bash bench/run.sh $(BUILD)

fuzz: configure
	@bash fuzz/run.sh $(BUILD) $(FUZZ_SECONDS) read
	@bash fuzz/run.sh $(BUILD) $(FUZZ_SECONDS) write

asan: deps
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDORVAN_SANITIZE=ON \
		-DDORVAN_BENCH=OFF -DDORVAN_WERROR=$(WERROR) >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	@cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600 -L unit

install: deps
	@cmake -S . -B $(RELEASE_BUILD) -DCMAKE_BUILD_TYPE=Release -DDORVAN_TESTS=OFF \
		-DDORVAN_BENCH=OFF >/dev/null
	@cmake --build $(RELEASE_BUILD) -j $(JOBS) --target dorvan data
	@DESTDIR="$(DESTDIR)" cmake --install $(RELEASE_BUILD) --prefix "$(PREFIX)" --strip

deb: deps
	@bash scripts/make-deb.sh $(BUILD)/deb

pictures: deps
	@bash scripts/make-pictures.sh

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(RELEASE_BUILD)

# make html: the course as a static web site in $(BUILD)/html/.
.PHONY: html
html: build
	@$(BUILD)/dorvan-data html data $(BUILD)/html

# make docset: the same pages as $(BUILD)/DORVAN.docset for Dash and Zeal.
.PHONY: docset
docset: build
	@$(BUILD)/dorvan-data docset data $(BUILD)
