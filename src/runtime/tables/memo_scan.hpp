#pragma once
// Which records of a range have a memo holding a text, found by going
// through the memo file from front to back instead of memo by memo.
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
    // bytes: see rawSearchable. A memo file shortened while it is scanned
    // throws "Read error".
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
    // The memos the scan goes through: starts_[first..last] holds the wanted
    // ones, and the bytes up to end hold their texts.
    struct Span {
        size_t first = 0, last = 0;
        uint64_t end = 0;
        bool inOrder = true;  // the wanted memos lie in record order
    };
    // What a scan goes on with from one piece of the memo file to the next.
    struct Cursor {
        size_t k;      // the first memo not yet settled
        uint64_t pos;  // where the scan goes on
        bool stopped;  // a candidate asked to stop
    };
    using Take = std::function<bool(uint32_t, std::string_view)>;

    void collectStarts(const Table& t, int nField, uint32_t nFirst, uint32_t nLast,
                       uint64_t memoSize);
    bool findSpan(uint64_t memoSize, Span& span) const;
    bool scanMapped(const MemoFile& memo, const Span& span, const TextFinder& finder,
                    const Take& take);
    void scanRead(const MemoFile& memo, const Span& span, const TextFinder& finder,
                  const Take& take);
    // Settles the memos with a match in piece, which holds the memo file's
    // bytes from c.pos; copyTexts: hand texts along as copies.
    void scanPiece(std::string_view piece, uint64_t scanEnd, const TextFinder& finder,
                   const Take& take, bool copyTexts, Cursor& c);
    std::string_view textAt(std::string_view piece, uint64_t pos, uint64_t here, bool copy);
    // At least n bytes, without the zero fill of a std::string.
    char* buffer(size_t n);
    char* copyBuffer(size_t n);

    std::unique_ptr<char[]> buf_, copy_;
    size_t cap_ = 0, copyCap_ = 0;
    std::vector<Start> starts_;
};

}  // namespace dorvan
