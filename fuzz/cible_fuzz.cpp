// The libFuzzer target: every input is one whole conversion (see
// execution_fuzz.h). Run it with the seeds of fuzz/graines/ and the
// dictionary fuzz/e00.dict (scripts/fuzz.sh does).
#include <cstddef>
#include <cstdint>

#include "execution_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *donnees, size_t n) {
    kerdan_fuzz::executer_une_entree(donnees, n);
    return 0;
}
