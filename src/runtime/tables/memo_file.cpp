#include "runtime/tables/memo_file.hpp"

#include <cstring>

#include "runtime/tables/little_endian.hpp"
#include "runtime/tables/table_error.hpp"

namespace dorvan {

namespace {

// What read() would call damaged is never written.
void requireReadable(std::string_view cText, const std::string& name) {
    if (cText.size() > kMemoMax)
        throwTableError(kSubWrite, "Write error", name,
                        "el texto pasa de " + std::to_string(kMemoMax) + " bytes");
}

}  // namespace

void MemoFile::open(const std::string& path, bool readOnly) {
    name_ = baseName(path);
    readOnly_ = readOnly;
    f_ = openTableFile(path, readOnly, LockKind::None);
    uint64_t size = fileSize(f_, name_);
    if (size < kMemoBlock) throwCorrupt(name_);
    // A next free block past the end would make the next write grow the
    // file by up to 2 TB.
    if (static_cast<uint64_t>(headerNext()) > (size + kMemoBlock - 1) / kMemoBlock)
        throwCorrupt(name_);
}

std::string MemoFile::read(uint32_t nBlock) const {
    if (nBlock == 0) return {};
    uint64_t off = static_cast<uint64_t>(nBlock) * kMemoBlock;
    std::string out;
    for (bool first = true;; first = false) {
        std::string_view w = cache_.from(f_, name_, off);
        if (w.empty()) {
            if (first) throwReadError(name_);  // the block lies past the end
            return out;                        // no end mark: the text runs to the end of the file
        }
        // No text is longer than the longest string: a search that finds
        // no end mark within it is reading a damaged file.
        w = w.substr(0, kMemoMax + 1 - out.size());
        // dBASE III ends a text at 1Ah (written twice).
        const void* end = std::memchr(w.data(), 0x1A, w.size());
        if (end) {
            out.append(w.data(), static_cast<const char*>(end) - w.data());
            return out;
        }
        out.append(w);
        if (out.size() > kMemoMax) throwCorrupt(name_);
        off += w.size();
    }
}

uint32_t MemoFile::headerNext() const {
    unsigned char h[4];
    readAt(f_, name_, 0, h, 4);
    return readLe32(h);
}

uint32_t MemoFile::nextFree() const {
    // New texts go at the end of the file: a header pointing inside used
    // blocks is not trusted, and one past the end was refused at the open.
    uint64_t used = (fileSize(f_, name_) + kMemoBlock - 1) / kMemoBlock;
    if (used > 0xFFFFFFFFull) throwCorrupt(name_);
    return static_cast<uint32_t>(used < 1 ? 1 : used);
}

uint32_t MemoFile::write(std::string_view cText, uint32_t nOld) {
    if (readOnly_) throwTableError(kSubReadOnly, "Write error", name_);
    cache_.invalidate();
    if (cText.empty()) return 0;
    requireReadable(cText, name_);
    std::string data(cText);
    data += "\x1A\x1A";
    uint64_t blocks = (data.size() + kMemoBlock - 1) / kMemoBlock;
    uint32_t at;
    if (nOld != 0) {
        // An old pointer that leads nowhere is simply not reused.
        std::string old;
        try {
            old = read(nOld);
        } catch (const TableError&) {
            old.clear();
        }
        uint64_t oldBlocks = old.empty() ? 0 : (old.size() + 2 + kMemoBlock - 1) / kMemoBlock;
        if (blocks <= oldBlocks) {
            writeAt(f_, name_, static_cast<uint64_t>(nOld) * kMemoBlock, data.data(), data.size());
            return nOld;
        }
    }
    at = nextFree();
    data.resize(blocks * kMemoBlock, '\0');
    writeAt(f_, name_, static_cast<uint64_t>(at) * kMemoBlock, data.data(), data.size());
    uint32_t next = at + static_cast<uint32_t>(blocks);
    char h[4];
    writeLe32(h, next);
    writeAt(f_, name_, 0, h, 4);
    return at;
}

std::string MemoFile::emptyFile() {
    std::string s(kMemoBlock, '\0');
    finish(s);
    return s;
}

uint32_t MemoFile::appendTo(std::string& image, std::string_view cText) {
    if (cText.empty()) return 0;
    uint32_t at = static_cast<uint32_t>(image.size() / kMemoBlock);
    image.append(cText);
    image.append("\x1A\x1A");
    image.resize((image.size() + kMemoBlock - 1) / kMemoBlock * kMemoBlock, '\0');
    return at;
}

void MemoFile::finish(std::string& image) {
    uint32_t next = static_cast<uint32_t>(image.size() / kMemoBlock);
    writeLe32(&image[0], next);
    image[16] = '\x03';  // dBASE III
}

}  // namespace dorvan
