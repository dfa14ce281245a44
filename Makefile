# make demo      build the program alone, then show it on a copy of the sample
#                pictures, step by step
# make test      build, then every test, also under the sanitizers and, where
#                the cross compiler and wine are installed, on Windows
# make install   a release build, installed under PREFIX (in DESTDIR)
# make package   a release build, packed as a .deb in build-release/
# make package-check  that package through lintian and hardening-check
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local
DESTDIR ?=

FUZZ_SECONDS ?= 180
FUZZ_TARGETS = $(basename $(notdir $(wildcard src/*/*_fuzz.cc)))

.PHONY: format format-check all build build-sanitize build-fuzz build-release demo test fuzz fuzz-smoke bench \
	bench-micro test-bigendian install package package-check clean \
	windows windows-configure dist-windows test-windows test-windows-if-installed

all: build

# The developers' builds treat warnings as errors (WERROR); the release
# build, for users and packagers, does not and needs no GoogleTest.
build:
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWERROR=ON >/dev/null
	cmake --build build -j $(JOBS)

build-sanitize:
	cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DSANITIZE=ON -DWERROR=ON >/dev/null
	cmake --build build-sanitize -j $(JOBS)

build-release:
	cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DHARDENING=ON -DBUILD_TESTING=OFF >/dev/null
	cmake --build build-release -j $(JOBS)

install: build-release
	DESTDIR="$(DESTDIR)" cmake --install build-release --prefix "$(PREFIX)"

package: build-release
	cd build-release && cpack -G DEB

# Part of make test: the package of make package through lintian (errors and
# warnings fail) and hardening-check; skipped, with the reason, without
# lintian.
package-check: package
	@sh tests/package_lint_test.sh deb "$$(ls -t build-release/pixolan_*.deb | head -n 1)"; \
	status=$$?; [ $$status -eq 77 ] && echo "package-check: SKIPPED" && status=0; exit $$status

# The program alone, for users (no tests, so no GoogleTest; no debug
# information; warnings are no errors), at -O2 as the tested builds, in a
# folder of its own that later runs reuse. Then scripts/demo.sh runs the
# three programs over a copy of samples/ in a temporary folder, saying
# before each step what it does.
DEMO_BUILD = build-demo
demo:
	cmake -S . -B $(DEMO_BUILD) -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
		-DBUILD_TESTING=OFF -DWERROR=OFF >/dev/null
	cmake --build $(DEMO_BUILD) -j $(JOBS) --target zarizo
	@sh scripts/demo.sh $(DEMO_BUILD)/zarizo </dev/null

# The sources as .clang-format lays them out: `make format` rewrites them,
# `make format-check` (part of make test where clang-format is installed)
# names the files that differ.
SOURCES_TO_FORMAT = git ls-files -- '*.cc' '*.h'
format:
	$(SOURCES_TO_FORMAT) | xargs clang-format -i

format-check:
	@if command -v clang-format >/dev/null; then \
		$(SOURCES_TO_FORMAT) | xargs clang-format --dry-run -Werror; \
	else \
		echo "format-check: SKIPPED: clang-format is not installed"; \
	fi

test: format-check build build-sanitize
	cd build && ctest --output-on-failure -j $(JOBS) </dev/null
	cd build-sanitize && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
		ctest --output-on-failure -j $(JOBS) </dev/null
	$(MAKE) --no-print-directory package-check
	$(MAKE) --no-print-directory test-windows-if-installed
	$(MAKE) --no-print-directory fuzz-smoke

# libFuzzer needs clang with its runtime; without them the seed corpora
# still run above, as tests of the other builds.
build-fuzz:
	CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSANITIZE=ON -DFUZZ=ON -DWERROR=ON >/dev/null
	cmake --build build-fuzz -j $(JOBS) --target $(FUZZ_TARGETS)

# Every fuzz target for FUZZ_SECONDS seconds, from its seeds and samples/.
fuzz: build-fuzz
	@for t in $(FUZZ_TARGETS); do \
		mkdir -p build-fuzz/corpus/$$t fuzz/seeds/$${t%_fuzz}; \
		echo "== $$t ($(FUZZ_SECONDS) s)"; \
		dict=; [ -f fuzz/$${t%_fuzz}.dict ] && dict=-dict=fuzz/$${t%_fuzz}.dict; \
		if ./build-fuzz/$$t -max_total_time=$(FUZZ_SECONDS) -timeout=10 -rss_limit_mb=2048 $$dict \
			-artifact_prefix=build-fuzz/ build-fuzz/corpus/$$t fuzz/seeds/$${t%_fuzz} samples \
			>build-fuzz/$$t.log 2>&1; then \
			grep -E '^Done [0-9]+ runs' build-fuzz/$$t.log; \
		else \
			tail -n 40 build-fuzz/$$t.log; echo "$$t found a fault (input saved in build-fuzz/)"; exit 1; \
		fi; \
	done

fuzz-smoke:
	@if echo 'int main(){}' | clang++ -x c++ -fsanitize=fuzzer-no-link - -o /dev/null 2>/dev/null && \
	    printf '#include <cstddef>\n#include <cstdint>\nextern "C" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }\n' | \
	    clang++ -x c++ -fsanitize=fuzzer - -o /dev/null 2>/dev/null; then \
		$(MAKE) --no-print-directory fuzz FUZZ_SECONDS=10; \
	else \
		echo "fuzz-smoke: clang with libFuzzer is not installed; skipped"; \
	fi

# The unit tests on a big-endian CPU: cross-built for s390x, run under
# qemu-user (Debian: g++-s390x-linux-gnu qemu-user). Not part of make test.
test-bigendian:
	cmake -S . -B build-s390x -DCMAKE_TOOLCHAIN_FILE=cmake/s390x-linux-gnu.cmake \
		-DBUNDLED_GTEST=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWERROR=ON >/dev/null
	cmake --build build-s390x -j $(JOBS) --target unit_tests
	qemu-s390x -L /usr/s390x-linux-gnu build-s390x/unit_tests --gtest_brief=1

# Windows: cross-built with MinGW-w64 (Debian: g++-mingw-w64-x86-64-posix),
# statically linked; diziv.exe and zuveve.exe are copies of zarizo.exe.
WIN_BUILD = build-windows
windows-configure:
	cmake -S . -B $(WIN_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/x86_64-w64-mingw32.cmake \
		-DBUNDLED_GTEST=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWERROR=ON >/dev/null

windows: windows-configure
	cmake --build $(WIN_BUILD) -j $(JOBS) --target zarizo

# pixolan-<version>-windows-x64.zip in build-windows/: the programs (with
# their version resource and manifest), manual.html (made with mandoc or
# groff), README-Windows.txt and LICENSE.txt.
dist-windows: windows-configure
	cmake --build $(WIN_BUILD) -j $(JOBS) --target dist

# The Windows suite under wine (Debian: wine64 wine), in a private prefix
# inside the build directory, with code page 932 (LC_ALL=ja_JP.UTF-8: the
# locale must exist) and one wine server for the whole run, stopped at the
# end whatever the tests returned. Wine's own output goes to a log, since
# its background services would hold on to a pipe.
WINE_ENV = WINEPREFIX=$(CURDIR)/$(WIN_BUILD)/wine WINEDEBUG=-all \
	WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=d" \
	XDG_DATA_HOME=$(CURDIR)/$(WIN_BUILD)/xdg/data XDG_CONFIG_HOME=$(CURDIR)/$(WIN_BUILD)/xdg/config \
	LC_ALL=ja_JP.UTF-8
test-windows: windows-configure
	cmake --build $(WIN_BUILD) -j $(JOBS)
	@mkdir -p $(WIN_BUILD)/wine $(WIN_BUILD)/xdg
	@$(WINE_ENV) sh -c 'wineserver -p >>$(WIN_BUILD)/wine.log 2>&1; \
		wineboot -i >>$(WIN_BUILD)/wine.log 2>&1 </dev/null; \
		(cd $(WIN_BUILD) && ctest --output-on-failure -j $(JOBS) </dev/null); status=$$?; \
		wineserver -k >>$(WIN_BUILD)/wine.log 2>&1; exit $$status'

# Part of make test: the Windows suite when its tools are installed.
test-windows-if-installed:
	@if command -v x86_64-w64-mingw32-g++-posix >/dev/null && command -v wineserver >/dev/null && \
	    { command -v wine64 >/dev/null || test -x /usr/lib/wine/wine64; }; then \
		$(MAKE) --no-print-directory test-windows; \
	else \
		echo "test-windows: SKIPPED: the MinGW-w64 cross compiler or wine is not installed"; \
		echo "  (Debian: apt-get install --no-install-recommends g++-mingw-w64-x86-64-posix wine64 wine)"; \
	fi

# The program side by side with cat, file -b and jhead on a synthetic corpus
# made in a temporary directory (bench/run_bench.py); BENCH_QUICK=1 for a
# tenth of the corpus, BENCH_RUNS=N for more hyperfine runs, BENCH_TREE=1 for
# the tree line alone (--recursive over 200,000 files), BENCH_COLD=1 to time
# it also with the page cache dropped. Not a test.
bench: build
	python3 bench/run_bench.py build $(if $(filter-out 0,$(BENCH_QUICK)),--quick) \
		$(if $(filter-out 0,$(BENCH_TREE)),--tree)

# The Google Benchmark micro-benchmarks (src/*/*_perftest.cc).
bench-micro: build
	cmake --build build --target perf_tests -j $(JOBS) && ./build/perf_tests

clean:
	@if [ -d $(WIN_BUILD)/wine ]; then $(WINE_ENV) wineserver -k 2>/dev/null || true; fi
	rm -rf build build-sanitize build-fuzz build-s390x build-release $(DEMO_BUILD) $(WIN_BUILD)
