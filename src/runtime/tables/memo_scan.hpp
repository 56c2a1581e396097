#pragma once
// Which records of a range have a memo holding a text, found by reading the
// memo file from front to back in large pieces instead of memo by memo.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "runtime/tables/table.hpp"
#include "runtime/tables/text_find.hpp"

namespace dorvan {

class MemoScan {
public:
    // Calls onCandidate, in record order, with each record from nFirst to
    // nLast whose memo in field nField may hold the text: its bytes hold it
    // (the caller confirms on the text itself). The memo's text comes along
    // when the scan has it whole at hand, else it is empty and the caller
    // reads it. Stops when onCandidate returns true. Texts with a
    // line-break byte or the end mark in them cannot be judged on the raw
    // bytes: see rawSearchable.
    // One scan keeps its buffers for the next, so that scanning many small
    // tables costs no fresh memory each time.
    using Candidate = std::function<bool(uint32_t nRecord, std::string_view cText)>;
    void run(const Table& t, int nField, uint32_t nFirst, uint32_t nLast, const TextFinder& finder,
             const Candidate& onCandidate);
    // True when a text is found in the raw memo bytes exactly where it is
    // found in the text with soft breaks made hard.
    static bool rawSearchable(std::string_view cNeedle);

private:
    struct Start {
        uint64_t off;  // where the memo begins in the memo file
        uint32_t recno;
        bool wanted;  // in the range asked for; the others only end the memo before them
    };
    // At least n bytes, without the zero fill of a std::string.
    char* buffer(size_t n);
    std::unique_ptr<char[]> buf_;
    size_t cap_ = 0;
    std::vector<Start> starts_;
};

}  // namespace dorvan
