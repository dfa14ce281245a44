# make demo   build, then run zarizo over the sample pictures
# make test   build, then every test, also under the sanitizers
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all build build-sanitize demo test bench clean

all: build

build:
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build build -j $(JOBS)

build-sanitize:
	cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DSANITIZE=ON >/dev/null
	cmake --build build-sanitize -j $(JOBS)

# The program writes Shift-JIS; the demo shows it as UTF-8. It expands the
# wildcard itself, like on its home system.
demo: build
	cd samples && ../build/zarizo '*' | iconv -f CP932 -t UTF-8

test: build build-sanitize
	cd build && ctest --output-on-failure -j $(JOBS) </dev/null
	cd build-sanitize && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
		ctest --output-on-failure -j $(JOBS) </dev/null

bench: build
	cmake --build build --target perf_tests -j $(JOBS) && ./build/perf_tests

clean:
	rm -rf build build-sanitize
