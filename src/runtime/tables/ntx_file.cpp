#include "runtime/tables/ntx_file.hpp"

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "runtime/tables/little_endian.hpp"
#include "runtime/tables/table_error.hpp"

namespace dorvan {

namespace {

constexpr int kMaxDepth = 32;

struct Item {
    uint32_t child;
    uint32_t recno;
    const unsigned char* key;
};

}  // namespace

uint16_t ntxMaxItem(uint16_t keySize) {
    // Count, max + 1 offsets and max + 1 items must fit in one page.
    int m = static_cast<int>(kNtxPage - 2) / (keySize + 8 + 2) - 1;
    if (m % 2) --m;  // an even page splits into two equal halves
    return static_cast<uint16_t>(m);
}

NtxContents readNtx(const FileHandle& f, const std::string& name) {
    uint64_t size = fileSize(f, name);
    if (size < kNtxPage) throwCorrupt(name);
    unsigned char h[kNtxPage];
    readAt(f, name, 0, h, kNtxPage);
    NtxContents out;
    auto& hd = out.header;
    hd.signature = readLe16(h);
    hd.version = readLe16(h + 2);
    hd.root = readLe32(h + 4);
    hd.freePage = readLe32(h + 8);
    hd.itemSize = readLe16(h + 12);
    hd.keySize = readLe16(h + 14);
    hd.decimals = readLe16(h + 16);
    hd.maxItem = readLe16(h + 18);
    hd.halfPage = readLe16(h + 20);
    const char* ex = reinterpret_cast<const char*>(h + 22);
    size_t el = strnlen(ex, 256);
    if (el == 256 || el == 0) throwCorrupt(name);
    hd.expr.assign(ex, el);
    hd.unique = h[278] != 0;
    if (hd.keySize < 1 || hd.keySize > 256 || hd.itemSize != hd.keySize + 8 || hd.maxItem < 2 ||
        static_cast<uint32_t>(2 + 2 * (hd.maxItem + 1)) > kNtxPage)
        throwCorrupt(name);

    // Depth-first walk with an explicit stack; each page is read once.
    struct Frame {
        std::vector<Item> items;
        std::vector<unsigned char> page;
        size_t next = 0;  // next child to descend into
    };
    std::vector<Frame> stack;
    std::unordered_set<uint32_t> seen;
    auto load = [&](uint32_t off) {
        if (off < kNtxPage || static_cast<uint64_t>(off) + kNtxPage > size) throwCorrupt(name);
        if (!seen.insert(off).second || stack.size() >= kMaxDepth) throwCorrupt(name);
        Frame fr;
        fr.page.resize(kNtxPage);
        readAt(f, name, off, fr.page.data(), kNtxPage);
        const unsigned char* p = fr.page.data();
        uint16_t n = readLe16(p);
        if (n > hd.maxItem) throwCorrupt(name);
        for (uint16_t i = 0; i <= n; ++i) {
            uint16_t ref = readLe16(p + 2 + 2 * i);
            if (ref < 2 || static_cast<uint32_t>(ref) + hd.itemSize > kNtxPage) throwCorrupt(name);
            fr.items.push_back({readLe32(p + ref), readLe32(p + ref + 4), p + ref + 8});
        }
        stack.push_back(std::move(fr));
    };
    load(hd.root);
    while (!stack.empty()) {
        Frame& top = stack.back();
        size_t n = top.items.size() - 1;  // keys on the page; items[n] holds only a child
        if (top.next <= n) {
            size_t i = top.next;
            if (i > 0) {
                const Item& it = top.items[i - 1];
                out.entries.push_back(
                    {std::string(reinterpret_cast<const char*>(it.key), hd.keySize), it.recno});
            }
            top.next++;
            uint32_t child = top.items[i].child;
            // Some tools leave leaves at unequal depths; the walk still
            // yields the keys in order, and loops are caught by `seen`.
            if (child != 0) load(child);
        } else {
            stack.pop_back();
        }
    }
    return out;
}

namespace {

// Writes an index in one pass, children before their parents, so a page's
// children lie before it in the file.
class NtxWriter {
public:
    NtxWriter(uint16_t keySize, const std::vector<NtxEntry>& entries)
        : entries_(entries),
          keySize_(keySize),
          maxItem_(ntxMaxItem(keySize)),
          itemSize_(keySize + 8u),
          itemsAt_(2 + 2 * (maxItem_ + 1u)),
          file_(kNtxPage, '\0') {}

    // The pages under the header; returns the root's offset.
    uint32_t pages() {
        int height = 1;
        while (capacity(height) < entries_.size()) ++height;
        return subtree(0, entries_.size(), height);
    }

    std::string header(const std::string& expr, uint16_t decimals, uint16_t version,
                       uint32_t root) {
        char* h = &file_[0];
        writeLe16(h, 6);
        writeLe16(h + 2, version);
        writeLe32(h + 4, root);
        writeLe32(h + 8, 0);
        writeLe16(h + 12, static_cast<uint16_t>(itemSize_));
        writeLe16(h + 14, keySize_);
        writeLe16(h + 16, decimals);
        writeLe16(h + 18, maxItem_);
        writeLe16(h + 20, maxItem_ / 2);
        std::memcpy(h + 22, expr.data(), std::min<size_t>(expr.size(), 255));
        return std::move(file_);
    }

private:
    // Keys a subtree of height h holds at most: (maxItem + 1)^h - 1.
    uint64_t capacity(int h) const {
        uint64_t c = 1;
        for (int i = 0; i < h; ++i) {
            c *= maxItem_ + 1u;
            if (c > (1ull << 40)) break;
        }
        return c - 1;
    }

    // The n entries from lo as a subtree of height h, spread evenly over as
    // few children as hold them; returns its page's offset.
    uint32_t subtree(size_t lo, size_t n, int h) {
        std::vector<size_t> keys;
        if (h == 1) {
            for (size_t i = 0; i < n; ++i) keys.push_back(lo + i);
            return page({}, keys);
        }
        uint64_t sub = capacity(h - 1);
        size_t c = static_cast<size_t>((n + 1 + sub) / (sub + 1));  // children needed
        c = std::clamp<size_t>(c, 2, maxItem_ + 1u);
        size_t rest = n - (c - 1), base = rest / c, extra = rest % c;
        std::vector<uint32_t> children;
        size_t at = lo;
        for (size_t i = 0; i < c; ++i) {
            size_t k = base + (i < extra ? 1 : 0);
            children.push_back(subtree(at, k, h - 1));
            at += k;
            if (i + 1 < c) keys.push_back(at++);
        }
        return page(children, keys);
    }

    // One page: the entries numbered by keys, children[i] left of key i
    // (a leaf has no children); returns its offset.
    uint32_t page(const std::vector<uint32_t>& children, const std::vector<size_t>& keys) {
        uint32_t off = static_cast<uint32_t>(file_.size());
        std::string p(kNtxPage, '\0');
        writeLe16(&p[0], static_cast<uint32_t>(keys.size()));
        for (uint32_t i = 0; i <= maxItem_; ++i) writeLe16(&p[2 + 2 * i], itemsAt_ + i * itemSize_);
        for (size_t i = 0; i <= keys.size(); ++i) {
            char* it = &p[itemsAt_ + i * itemSize_];
            writeLe32(it, children.empty() ? 0 : children[i]);
            if (i == keys.size()) break;
            const NtxEntry& e = entries_[keys[i]];
            writeLe32(it + 4, e.recno);
            std::memcpy(it + 8, e.key.data(), std::min<size_t>(keySize_, e.key.size()));
        }
        file_ += p;
        return off;
    }

    const std::vector<NtxEntry>& entries_;
    const uint16_t keySize_;
    const uint16_t maxItem_;
    const uint32_t itemSize_;
    const uint32_t itemsAt_;
    std::string file_;
};

}  // namespace

std::string encodeNtx(const std::string& expr, uint16_t keySize, uint16_t decimals,
                      const std::vector<NtxEntry>& entries, uint16_t version) {
    NtxWriter w(keySize, entries);
    uint32_t root = w.pages();
    return w.header(expr, decimals, version, root);
}

}  // namespace dorvan
