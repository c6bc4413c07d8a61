# Petri's front door. Every target installs what it needs first (scripts/install-deps).

BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc)
GENERATOR  := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")
CMAKE_ARGS ?=

.PHONY: all deps configure build game play demo test check-asan bench bench-instr fuzz clean install package \
	web-deps web web-serve web-test

all: build

deps:
	@bash scripts/install-deps

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS)

configure: deps $(BUILD)/CMakeCache.txt

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Only what playing needs: the petri binary and the assets beside it (no tests, no benchmarks).
game: configure
	cmake --build $(BUILD) -j $(JOBS) --target petri

# Opens the game in a window; with no display it says so and plays a headless demo run.
play: game
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
		./$(BUILD)/petri; \
	else \
		echo "make play: no display found (DISPLAY and WAYLAND_DISPLAY are unset); running a headless demo instead"; \
		$(MAKE) --no-print-directory demo; \
	fi

# Sixty simulated seconds of the default designs in the dish, one line a second: the
# library ticks the first four default designs and presses Play.
demo: game
	./$(BUILD)/petri --headless --designs all --frames 3610

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The suites again under AddressSanitizer and UndefinedBehaviorSanitizer, in their own
# build folder (no window backend: the e2e test runs in the normal build).
check-asan: deps
	@test -f $(ASAN_BUILD)/CMakeCache.txt || cmake -S . -B $(ASAN_BUILD) $(GENERATOR) \
		-DCMAKE_BUILD_TYPE=Debug -DPETRI_SANITIZE=ON -DPETRI_DESKTOP=OFF -DPETRI_BENCH=OFF $(CMAKE_ARGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
		UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		ctest --output-on-failure -j $(JOBS) -LE e2e

bench: build
	@for b in $(BUILD)/bench/bench_*; do \
		[ -x "$$b" ] || continue; echo "== $$b"; "$$b" || exit 1; \
	done

# The dish benchmark again, counting instructions per frame under callgrind (valgrind):
# the figure that holds on a busy machine, where wall time swings.
bench-instr: build
	@command -v valgrind >/dev/null || { echo "bench-instr: valgrind is not installed (make deps)"; exit 1; }
	./$(BUILD)/bench/bench_dish --instr $(SIZES)

# The file readers and the data-folder load path under libFuzzer (clang), in their own
# build folder; each target runs for FUZZ_SECONDS on a copy of its seed corpus. A crash leaves its input in
# $(FUZZ_BUILD)/artifacts and fails the run.
FUZZ_BUILD   ?= build-fuzz
FUZZ_SECONDS ?= 20
# The run-file reader is a small line parser: a short run covers it.
RUN_FILE_FUZZ_SECONDS ?= 10
# JSON and XML inputs up to 1 MiB, deep enough for nesting and size faults.
FUZZ_MAX_LEN ?= 1048576
fuzz: deps
	@test -f $(FUZZ_BUILD)/CMakeCache.txt || CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) \
		$(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPETRI_FUZZ=ON -DPETRI_DESKTOP=OFF \
		-DPETRI_BENCH=OFF $(CMAKE_ARGS)
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target petri_fuzz
	@mkdir -p $(FUZZ_BUILD)/artifacts
	@for name in unit_data xml_file language_file data_folder library_scene share_code run_file; do \
		secs=$(FUZZ_SECONDS); [ $$name != run_file ] || secs=$(RUN_FILE_FUZZ_SECONDS); \
		echo "== fuzz_$$name ($$secs s)"; \
		mkdir -p $(FUZZ_BUILD)/corpus/$$name; \
		cp -n fuzz/corpus/$$name/* $(FUZZ_BUILD)/corpus/$$name/ 2>/dev/null || true; \
		maxlen=4096; [ $$name = language_file ] || maxlen=$(FUZZ_MAX_LEN); \
		./$(FUZZ_BUILD)/fuzz/fuzz_$$name -max_total_time=$$secs -timeout=10 \
			-max_len=$$maxlen \
			-rss_limit_mb=2048 -print_final_stats=1 \
			-artifact_prefix=$(FUZZ_BUILD)/artifacts/$$name- \
			$(FUZZ_BUILD)/corpus/$$name || exit 1; \
	done

# Installs the game under PREFIX (bin/, share/petri/, the menu entry, icons and metadata);
# DESTDIR=... stages it elsewhere, as packagers do.
PREFIX ?= /usr/local
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# The Debian package, in $(BUILD)/package/.
package: build
	cd $(BUILD) && cpack -G DEB

# The game for the browser, in $(WEB_BUILD)/: index.html, petri.js, petri.wasm, petri.data
# (the packed assets, designs, languages and fonts) and fonts/ (whole faces loaded on
# demand). Any static file server can host the folder.
WEB_BUILD ?= build-web
WEB_PORT  ?= 8026
# Debian's emscripten finds its JavaScript optimiser's parser through Debian's node modules.
WEB_ENV   := NODE_PATH=$${NODE_PATH:-/usr/share/nodejs}
web-deps:
	@bash scripts/install-web-deps

web: web-deps
	@test -f $(WEB_BUILD)/CMakeCache.txt || $(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD) \
		$(GENERATOR) -DCMAKE_BUILD_TYPE=Release $(CMAKE_ARGS)
	$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)

# Serves the page on this machine only; open the address it prints.
web-serve: web
	/usr/bin/python3 web/serve.py $(WEB_BUILD) --port $(WEB_PORT)

# The page in headless Chromium, driven by touch events (ctest label web).
web-test: web
	cd $(WEB_BUILD) && ctest --output-on-failure -L web

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) build-fuzz $(WEB_BUILD)
