# make demo      build, then run zarizo over the sample pictures
# make test      build, then every test, also under the sanitizers
# make install   a release build, installed under PREFIX (in DESTDIR)
# make package   a release build, packed as a .deb in build-release/
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local
DESTDIR ?=

FUZZ_SECONDS ?= 180
FUZZ_TARGETS = $(basename $(notdir $(wildcard src/*/*_fuzz.cc)))

.PHONY: all build build-sanitize build-fuzz build-release demo test fuzz fuzz-smoke bench \
	bench-micro test-bigendian install package clean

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
	cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
	cmake --build build-release -j $(JOBS)

install: build-release
	DESTDIR="$(DESTDIR)" cmake --install build-release --prefix "$(PREFIX)"

package: build-release
	cd build-release && cpack -G DEB

# The program writes its texts in the encoding of the locale (Shift-JIS
# outside UTF-8 locales). It expands the wildcard itself, like on its home
# system.
demo: build
	cd samples && ../build/zarizo '*'

test: build build-sanitize
	cd build && ctest --output-on-failure -j $(JOBS) </dev/null
	cd build-sanitize && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
		ctest --output-on-failure -j $(JOBS) </dev/null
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

# The program side by side with cat, file -b and jhead on a synthetic corpus
# made in a temporary directory (bench/run_bench.py); BENCH_QUICK=1 for a
# tenth of the corpus, BENCH_RUNS=N for more hyperfine runs. Not a test.
bench: build
	python3 bench/run_bench.py build $(if $(filter-out 0,$(BENCH_QUICK)),--quick)

# The Google Benchmark micro-benchmarks (src/*/*_perftest.cc).
bench-micro: build
	cmake --build build --target perf_tests -j $(JOBS) && ./build/perf_tests

clean:
	rm -rf build build-sanitize build-fuzz build-s390x build-release
