# Entry points; the work is done by scripts/ and CMake.
.PHONY: demo check build clean

demo:
	bash scripts/demo.sh

check:
	bash scripts/check.sh

build:
	cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
	cmake --build build

clean:
	rm -rf build build-sanitize build-windows
