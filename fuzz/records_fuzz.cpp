/*
 * Runs each fuzzer input through all three shared checks and aborts on the first problem after
 * printing it, so libFuzzer keeps that input as a failure.
 */
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "fuzz/record_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const auto& problem : {tav::fuzz::checkRecordLine(bytes), tav::fuzz::checkLineReader(bytes),
                                tav::fuzz::checkLoanFile(bytes)}) {
        if (problem) {
            std::fprintf(stderr, "%s\n", problem->c_str());
            std::abort();
        }
    }
    return 0;
}
