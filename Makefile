# Top-level entry points: `make play` and `make test` set up a fresh Debian 12 machine
# (missing packages), configure, build, then play or test.
BUILD ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_PARALLEL ?= 3
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
GEN := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")

.PHONY: deps web-deps configure build play test asan fuzz bench content clean deb screenshots

deps:
	@scripts/install-deps

web-deps:
	@scripts/install-deps --web

configure: deps
	@cmake -S . -B $(BUILD) $(GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

play: build
	./$(BUILD)/mahjong-drift

# The tests also run on the browser build (under Node, and in headless Chromium): its tools first.
test: web-deps build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600

# The Debian package, into $(BUILD)/deb/ (README, "Install").
deb: build
	@cpack --config $(BUILD)/CPackConfig.cmake -B $(BUILD)/deb
	@ls $(BUILD)/deb/*.deb

# The software centres' pictures in dist/screenshots/, taken by the game itself.
screenshots: build
	@mkdir -p dist/screenshots
	@cd dist/screenshots && env -u MD_ASSETS $(abspath $(BUILD))/mahjong-drift --headless --seed 7 \
		--data-dir $$(mktemp -d) --script ../screenshots.script

# The same tests under AddressSanitizer and UndefinedBehaviorSanitizer.
asan: deps
	@cmake -S . -B $(ASAN_BUILD) $(GEN) -DCMAKE_BUILD_TYPE=Asan >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 900

# Every libFuzzer target of tests/fuzz for FUZZ_SECONDS each (FUZZ_PARALLEL at a time), with clang.
fuzz: deps
	@scripts/install-deps clang libclang-rt-dev
	@cmake -S . -B $(FUZZ_BUILD) $(GEN) -DCMAKE_BUILD_TYPE=Fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets
	@tests/fuzz/run-fuzz $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_PARALLEL)

bench: deps
	@cmake -S . -B build-bench $(GEN) -DCMAKE_BUILD_TYPE=Release -DMD_BENCH=ON >/dev/null
	@cmake --build build-bench -j $(JOBS)
	@for b in build-bench/bench/bench_*; do echo "== $$b"; $$b; done

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) build-bench build-web

# The browser build: one folder of static files (build-web/site/) for any web server.
WEB_BUILD ?= build-web
SERVE_PORT ?= 8080
SERVE_HOST ?= 127.0.0.1
.PHONY: web serve
web:
	@scripts/install-deps --web
	@NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B $(WEB_BUILD) $(GEN) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@NODE_PATH=/usr/share/nodejs cmake --build $(WEB_BUILD) -j $(JOBS)
	@echo "the page is in $(WEB_BUILD)/site/ (make serve shows it)"

# Serves the page on 127.0.0.1; SERVE_HOST=0.0.0.0 lets a phone on the same network open it.
serve: web
	@scripts/serve-web --dir $(WEB_BUILD)/site --host $(SERVE_HOST) --port $(SERVE_PORT)
