#pragma once
// The records of a table kept in memory as they are read. Reading records
// in file order fills a window ahead, as a scan wants; reading them in any
// other order (an index's) fetches just the record asked for, so a screen
// of records costs the same bytes whatever the table's size. Each record
// stays for a while, so the browse's walks up and down a page read it once.
// A table small enough is mapped whole when it is opened instead, so a
// record costs the same at any size (the mapping sees every write to the
// file, the program's and other programs').
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/tables/file_io.hpp"
#include "runtime/tables/mapped_file.hpp"

namespace dorvan {

class RecordCache {
public:
    explicit RecordCache(size_t window = 1 << 16) : window_(window) {}
    // Bytes [off, off + n) or "Read error" when the file has fewer.
    std::string_view get(const FileHandle& f, const std::string& name, uint64_t off, size_t n);
    void invalidate();
    // Bytes this cache has read from files since it was made (copied from
    // the mapping included).
    uint64_t bytesRead() const { return bytesRead_; }

    // The largest table mapped whole.
    static constexpr uint64_t kMapWhole = uint64_t{64} << 20;
    // Maps bytes [off, off + n) of f with every page at hand, when n is at
    // most kMapWhole and the file can be mapped; else nothing changes.
    void mapWhole(const FileHandle& f, uint64_t off, uint64_t n);
    // The file is another one now (or closed): the mapping goes.
    void unmap() { map_ = MappedFile(); }
    // The mapping, when there is one, and the file offset of its first byte.
    const MappedFile* mapping(uint64_t& start) const {
        start = mapStart_;
        return map_.empty() ? nullptr : &map_;
    }
    // Bytes mapped by the last mapWhole (what the open reads).
    uint64_t bytesMapped() const { return map_.size(); }

private:
    struct Slot {
        uint64_t off = 0;
        std::string bytes;  // empty: unused
    };
    static constexpr size_t kSlots = 64;  // a few pages of the browse
    void readInto(std::string& buf, const FileHandle& f, const std::string& name, uint64_t off,
                  size_t n);

    size_t window_;
    MappedFile map_;
    uint64_t mapStart_ = 0;
    std::string ahead_;  // the window read in file order
    uint64_t aheadStart_ = 0;
    std::array<Slot, kSlots> slots_{};
    size_t nextSlot_ = 0;
    uint64_t lastEnd_ = UINT64_MAX;  // where the last record fetched ended
    uint64_t bytesRead_ = 0;
};

}  // namespace dorvan
