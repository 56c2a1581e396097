#pragma once
// The Clipper index file: 1024-byte pages, a header page with the key
// expression, and a B-tree of (child page, record number, key) items.
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/tables/file_io.hpp"

namespace dorvan {

constexpr uint32_t kNtxPage = 1024;

struct NtxHeader {
    uint16_t signature = 6;
    uint16_t version = 1;
    uint32_t root = 0;
    uint32_t freePage = 0;
    uint16_t itemSize = 0;
    uint16_t keySize = 0;
    uint16_t decimals = 0;
    uint16_t maxItem = 0;
    uint16_t halfPage = 0;
    std::string expr;
    bool unique = false;
};

struct NtxEntry {
    std::string key;
    uint32_t recno = 0;
};

struct NtxContents {
    NtxHeader header;
    std::vector<NtxEntry> entries;  // in the tree's order
};

// Walks the whole tree, checking every page against the file: a page
// outside the file, an item outside its page, a loop or a tree deeper than
// any real one is "Corruption detected".
NtxContents readNtx(const FileHandle& f, const std::string& name);
// The bytes of a balanced index over entries, which must be in key order.
std::string encodeNtx(const std::string& expr, uint16_t keySize, uint16_t decimals,
                      const std::vector<NtxEntry>& entries, uint16_t version = 1);
uint16_t ntxMaxItem(uint16_t keySize);

}  // namespace dorvan
