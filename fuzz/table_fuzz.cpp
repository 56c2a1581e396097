// Fuzz target for the DBF, DBT and NTX readers (input: table_harness.hpp).
#include "fuzz_folder.hpp"
#include "table_harness.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string dir = dorvan::fuzzcase::folder();
    dorvan::fuzzcase::unpack(dir, data, size);
    dorvan::fuzzcase::readCase(dir);
    return 0;
}
