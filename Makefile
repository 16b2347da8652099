# The two commands of the README: `make run` and `make test`. Both install what is missing first.
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 30
FUZZ_TARGETS := ledger installments statements cards settings amount sealed import
JOBS ?= $(shell nproc)
PREFIX ?= $(HOME)/.local
SANITIZE_FLAGS := -fsanitize=address,undefined -fno-sanitize=vptr -fno-sanitize-recover=undefined -fno-omit-frame-pointer

.PHONY: deb deps configure build build-sanitized build-fuzz install run test test-plain test-sanitized fuzz benchmark clean

deps:
	./scripts/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# The same program and tests with AddressSanitizer and UndefinedBehaviorSanitizer.
build-sanitized: deps
	cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=Debug -DKESENOT_BENCHMARKS=OFF \
		-DCMAKE_CXX_FLAGS="$(SANITIZE_FLAGS)" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)

# Installed where the desktop's application menu finds it, then started.
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

run: install
	$(PREFIX)/bin/kesenot $(ARGS)

test-plain: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

test-sanitized: build-sanitized
	cd $(SANITIZE_BUILD) && ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 \
		UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 QT_QPA_PLATFORM=offscreen \
		ctest --output-on-failure -j $(JOBS)

# The fuzz targets, built with clang's libFuzzer; each runs FUZZ_SECONDS from its own corpus folder.
build-fuzz: deps
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DKESENOT_FUZZ=ON -DKESENOT_BENCHMARKS=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(addprefix fuzz_,$(FUZZ_TARGETS))

fuzz: build-fuzz
	@for t in $(FUZZ_TARGETS); do \
		mkdir -p $(FUZZ_BUILD)/corpus/$$t; \
		echo "fuzz_$$t: $(FUZZ_SECONDS) s"; \
		if ! $(FUZZ_BUILD)/fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -max_len=4096 -timeout=10 \
			$(FUZZ_BUILD)/corpus/$$t > $(FUZZ_BUILD)/fuzz_$$t.log 2>&1; then \
			tail -n 60 $(FUZZ_BUILD)/fuzz_$$t.log; echo "fuzz: 0 passed, 1 failed"; exit 1; \
		fi; \
		tail -n 1 $(FUZZ_BUILD)/fuzz_$$t.log; \
	done; echo "fuzz: $(words $(FUZZ_TARGETS)) passed, 0 failed"

# The plain suite runs last, so its summary closes the output.
test: fuzz test-sanitized test-plain

# kesenot_<version>_<arch>.deb in the build folder: `apt-get install ./build/kesenot_*.deb` installs it.
deb: build
	cd $(BUILD) && cpack -G DEB

benchmark: build
	$(BUILD)/benchmarks/kesenot_benchmark

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD)
