# Entry points; the work is done by scripts/ and CMake.
.PHONY: demo check build clean install deb winzip fuzz bench

demo:
	bash scripts/demo.sh

check:
	bash scripts/check.sh

build:
	cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
	cmake --build build

clean:
	rm -rf build build-sanitize build-windows build-fuzz

install:
	bash scripts/paquets.sh install

deb:
	bash scripts/paquets.sh deb

winzip:
	bash scripts/windows.sh build
	bash scripts/paquets.sh winzip

# make fuzz SECONDES=600
SECONDES ?= 300
fuzz:
	bash scripts/fuzz.sh build
	bash scripts/fuzz.sh run $(SECONDES)

bench:
	bash bench/bench.sh
