#include "runtime/tables/memo_scan.hpp"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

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

bool MemoScan::rawSearchable(std::string_view cNeedle) {
    for (unsigned char c : cNeedle)
        if (c == '\r' || c == 141 || c == 0x1A) return false;
    return true;
}

void MemoScan::run(const Table& t, int nField, uint32_t nFirst, uint32_t nLast,
                   const TextFinder& finder, const Candidate& onCandidate) {
    if (finder.empty() || !t.memo_.isOpen()) return;
    const DbfHeader& h = t.header_;
    nFirst = std::max<uint32_t>(nFirst, 1);
    nLast = std::min(nLast, h.count);
    if (nFirst > nLast) return;
    const FieldInfo& fi = h.fields.at(static_cast<size_t>(nField));
    const uint64_t memoSize = fileSize(t.memo_.f_, t.memo_.name_);

    // Where each record's memo begins, read from the table in large pieces.
    // Every record counts, since each memo ends where the next one begins.
    std::vector<Start>& starts = starts_;
    starts.clear();
    starts.reserve(h.count);
    const uint64_t dbfSize = fileSize(t.dbf_, t.name_);
    const size_t perPiece = std::max<size_t>(1, kPiece / h.recordLen);
    for (uint32_t r = 1; r <= h.count;) {
        uint64_t off = h.recordOffset(r);
        uint32_t count = static_cast<uint32_t>(std::min<uint64_t>(perPiece, h.count - r + 1));
        uint64_t want = static_cast<uint64_t>(count) * h.recordLen;
        if (off + want > dbfSize) {  // a short file: only whole records
            count = off >= dbfSize ? 0 : static_cast<uint32_t>((dbfSize - off) / h.recordLen);
            want = static_cast<uint64_t>(count) * h.recordLen;
            if (count == 0) break;
        }
        char* buf = buffer(static_cast<size_t>(want));
        readAt(t.dbf_, t.name_, off, buf, static_cast<size_t>(want));
        for (uint32_t i = 0; i < count; ++i) {
            std::string_view rec(buf + static_cast<size_t>(i) * h.recordLen, h.recordLen);
            uint32_t blk = blockOf(rec.substr(1 + fi.offset, fi.len));
            uint64_t at = static_cast<uint64_t>(blk) * kMemoBlock;
            uint32_t recno = r + i;
            if (blk != 0 && at < memoSize)
                starts.push_back({at, recno, recno >= nFirst && recno <= nLast});
        }
        r += count;
    }
    auto byPlace = [](const Start& a, const Start& b) {
        return a.off != b.off ? a.off < b.off : a.recno < b.recno;
    };
    if (!std::is_sorted(starts.begin(), starts.end(), byPlace))
        std::sort(starts.begin(), starts.end(), byPlace);
    // Texts rewritten since the table was built may lie anywhere: then the
    // whole range is scanned and the candidates taken in record order.
    bool inOrder = true;
    size_t first = starts.size(), last = 0;
    uint32_t prev = 0;
    for (size_t i = 0; i < starts.size(); ++i) {
        if (!starts[i].wanted) continue;
        if (first == starts.size()) first = i;
        last = i;
        inOrder = inOrder && starts[i].recno > prev;
        prev = starts[i].recno;
    }
    if (first == starts.size()) return;
    // The scan ends where the memo after the last wanted one begins.
    size_t after = last + 1;
    while (after < starts.size() && starts[after].off == starts[last].off) ++after;
    const uint64_t scanEnd = after < starts.size() ? starts[after].off : memoSize;
    std::vector<uint32_t> found;
    auto take = [&](uint32_t recno, std::string_view text) {
        if (inOrder) return onCandidate(recno, text);
        found.push_back(recno);
        return false;
    };

    const size_t m = finder.size();
    char* piece =
        buffer(static_cast<size_t>(std::min<uint64_t>(kPiece, scanEnd - starts[first].off)));
    size_t k = first;                  // the first memo not yet settled
    uint64_t pos = starts[first].off;  // where the scan goes on
    while (k < starts.size() && pos < scanEnd) {
        size_t len = static_cast<size_t>(std::min<uint64_t>(kPiece, scanEnd - pos));
        readAt(t.memo_.f_, t.memo_.name_, pos, piece, len);
        size_t from = 0;
        uint64_t next = pos + len;  // where the next piece starts
        while (true) {
            size_t hit = finder.find(piece + from, len - from);
            if (hit == TextFinder::npos) {
                // A match may straddle the end of the piece.
                if (pos + len < scanEnd)
                    next = pos + len - std::min(len - from, m - 1);
                else
                    next = scanEnd;
                break;
            }
            uint64_t at = pos + from + hit;
            while (k + 1 < starts.size() && starts[k + 1].off <= at) ++k;
            // Every record whose memo begins here; then on to the next memo.
            uint64_t here = starts[k].off;
            size_t j = k;
            // Back to the first record of the group with the same start.
            while (j > 0 && starts[j - 1].off == here) --j;
            // The text, when it lies whole in this piece.
            std::string_view text;
            if (here >= pos) {
                const char* b = piece + (here - pos);
                const void* end = std::memchr(b, 0x1A, len - static_cast<size_t>(here - pos));
                if (end)
                    text =
                        std::string_view(b, static_cast<size_t>(static_cast<const char*>(end) - b));
            }
            for (; j < starts.size() && starts[j].off == here; ++j)
                if (starts[j].wanted && take(starts[j].recno, text)) return;
            k = j;
            if (k >= starts.size()) {
                next = scanEnd;
                break;
            }
            if (starts[k].off >= pos + len) {
                next = starts[k].off;
                break;
            }
            from = static_cast<size_t>(starts[k].off - pos);
        }
        pos = std::max(next, pos + 1);
    }
    if (!inOrder) {
        std::sort(found.begin(), found.end());
        found.erase(std::unique(found.begin(), found.end()), found.end());
        for (uint32_t r : found)
            if (onCandidate(r, {})) return;
    }
}

}  // namespace dorvan
