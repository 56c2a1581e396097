#include "runtime/tables/memo_scan.hpp"

#include <algorithm>
#include <cstring>
#include <string>

#include "runtime/tables/table_error.hpp"

namespace dorvan {

namespace {

// Large enough for one system call to cost nothing beside the scan, small
// enough to stay in the processor's cache between the read and the scan.
constexpr size_t kPiece = 256 * 1024;

uint32_t blockOf(std::string_view raw) {
    uint64_t v = 0;
    for (char c : raw) {
        if (c == ' ' || c == '\0') continue;
        if (c < '0' || c > '9') return 0;
        v = v * 10 + static_cast<uint64_t>(c - '0');
        if (v > 0xFFFFFFFFull / kMemoBlock) return 0;  // past any file
    }
    return static_cast<uint32_t>(v);
}

}  // namespace

char* MemoScan::buffer(size_t n) {
    if (n > cap_) {
        buf_.reset(new char[n]);
        cap_ = n;
    }
    return buf_.get();
}

char* MemoScan::copyBuffer(size_t n) {
    if (n > copyCap_) {
        copy_.reset(new char[n]);
        copyCap_ = n;
    }
    return copy_.get();
}

bool MemoScan::rawSearchable(std::string_view cNeedle) {
    for (unsigned char c : cNeedle)
        if (c == '\r' || c == 141 || c == 0x1A) return false;
    return true;
}

void MemoScan::collectStarts(const Table& t, int nField, uint32_t nFirst, uint32_t nLast,
                             uint64_t memoSize) {
    // Every record counts, since each memo ends where the next one begins.
    const FieldInfo& fi = t.fields().at(static_cast<size_t>(nField));
    const size_t len = t.recordLength();
    starts_.clear();
    starts_.reserve(t.lastRec());
    t.readRecords([&](uint32_t r, std::string_view records) {
        for (size_t at = 0; at < records.size(); at += len, ++r) {
            const uint32_t blk = blockOf(records.substr(at + 1 + fi.offset, fi.len));
            const uint64_t off = static_cast<uint64_t>(blk) * kMemoBlock;
            if (blk != 0 && off < memoSize) starts_.push_back({off, r, r >= nFirst && r <= nLast});
        }
    });
    auto byPlace = [](const Start& a, const Start& b) {
        return a.off != b.off ? a.off < b.off : a.recno < b.recno;
    };
    if (!std::is_sorted(starts_.begin(), starts_.end(), byPlace))
        std::sort(starts_.begin(), starts_.end(), byPlace);
}

bool MemoScan::findSpan(uint64_t memoSize, Span& span) const {
    // Texts rewritten since the table was built may lie anywhere: then the
    // whole range is scanned and the candidates taken in record order.
    span.first = starts_.size();
    uint32_t prev = 0;
    for (size_t i = 0; i < starts_.size(); ++i) {
        if (!starts_[i].wanted) continue;
        if (span.first == starts_.size()) span.first = i;
        span.last = i;
        span.inOrder = span.inOrder && starts_[i].recno > prev;
        prev = starts_[i].recno;
    }
    if (span.first == starts_.size()) return false;
    // The scan ends where the memo after the last wanted one begins.
    size_t after = span.last + 1;
    while (after < starts_.size() && starts_[after].off == starts_[span.last].off) ++after;
    span.end = after < starts_.size() ? starts_[after].off : memoSize;
    return true;
}

std::string_view MemoScan::textAt(std::string_view piece, uint64_t pos, uint64_t here, bool copy) {
    if (here < pos) return {};
    const char* b = piece.data() + (here - pos);
    // A text longer than the longest string is the memo file's reading to
    // judge (it is damage), so it does not come along.
    const size_t room = std::min(piece.size() - static_cast<size_t>(here - pos), kMemoMax + 1);
    const void* end = std::memchr(b, 0x1A, room);
    if (!end) return {};
    const auto n = static_cast<size_t>(static_cast<const char*>(end) - b);
    if (!copy || n == 0) return {b, n};
    // A mapped text is handed along as a copy: the caller reads it outside
    // the guard against a shortened file.
    char* to = copyBuffer(n);
    std::memcpy(to, b, n);
    return {to, n};
}

void MemoScan::scanPiece(std::string_view piece, uint64_t scanEnd, const TextFinder& finder,
                         const Take& take, bool copyTexts, Cursor& c) {
    const uint64_t pos = c.pos;
    const size_t len = piece.size();
    size_t from = 0;
    while (true) {
        const size_t hit = finder.find(piece.data() + from, len - from);
        if (hit == TextFinder::npos) {
            // A match may straddle the end of the piece.
            c.pos =
                pos + len < scanEnd ? pos + len - std::min(len - from, finder.size() - 1) : scanEnd;
            break;
        }
        const uint64_t at = pos + from + hit;
        while (c.k + 1 < starts_.size() && starts_[c.k + 1].off <= at) ++c.k;
        // Every record whose memo begins here, from the first of them.
        const uint64_t here = starts_[c.k].off;
        size_t j = c.k;
        while (j > 0 && starts_[j - 1].off == here) --j;
        const std::string_view text = textAt(piece, pos, here, copyTexts);
        for (; j < starts_.size() && starts_[j].off == here; ++j)
            if (starts_[j].wanted && take(starts_[j].recno, text)) {
                c.stopped = true;
                return;
            }
        // On to the next memo.
        c.k = j;
        if (c.k >= starts_.size()) {
            c.pos = scanEnd;
            break;
        }
        if (starts_[c.k].off >= pos + len) {
            c.pos = starts_[c.k].off;
            break;
        }
        from = static_cast<size_t>(starts_[c.k].off - pos);
    }
    c.pos = std::max(c.pos, pos + 1);
}

bool MemoScan::scanMapped(const MemoFile& memo, const Span& span, const TextFinder& finder,
                          const Take& take) {
    const uint64_t from = starts_[span.first].off;
    const MappedFile map = memo.map(from, static_cast<size_t>(span.end - from));
    if (map.empty()) return false;
    Cursor c{span.first, from, false};
    const bool whole = map.guarded([&] {
        scanPiece({map.data(), map.size()}, span.end, finder, take, true, c);
    });
    // Shortened within its last page, the file reads as zeros there rather
    // than faulting: the same error.
    if (!whole || memo.size() < span.end) throwReadError(memo.fileName());
    return true;
}

void MemoScan::scanRead(const MemoFile& memo, const Span& span, const TextFinder& finder,
                        const Take& take) {
    Cursor c{span.first, starts_[span.first].off, false};
    char* piece = buffer(static_cast<size_t>(std::min<uint64_t>(kPiece, span.end - c.pos)));
    while (!c.stopped && c.k < starts_.size() && c.pos < span.end) {
        const auto len = static_cast<size_t>(std::min<uint64_t>(kPiece, span.end - c.pos));
        memo.readBytes(c.pos, piece, len);
        scanPiece({piece, len}, span.end, finder, take, false, c);
    }
}

void MemoScan::run(const Table& t, int nField, uint32_t nFirst, uint32_t nLast,
                   const TextFinder& finder, const Candidate& onCandidate) {
    const MemoFile& memo = t.memoFile();
    if (finder.empty() || !memo.isOpen()) return;
    nFirst = std::max<uint32_t>(nFirst, 1);
    nLast = std::min(nLast, t.lastRec());
    if (nFirst > nLast) return;
    const uint64_t memoSize = memo.size();
    collectStarts(t, nField, nFirst, nLast, memoSize);
    Span span;
    if (!findSpan(memoSize, span)) return;
    std::vector<uint32_t> found;
    const Take take = [&](uint32_t recno, std::string_view text) {
        if (span.inOrder) return onCandidate(recno, text);
        found.push_back(recno);
        return false;
    };
    if (!scanMapped(memo, span, finder, take)) scanRead(memo, span, finder, take);
    if (span.inOrder) return;
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    for (uint32_t r : found)
        if (onCandidate(r, {})) return;
}

}  // namespace dorvan
