#pragma once
// The dBASE III table header: file description, field descriptors, record
// layout, and the field value encodings.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/base/date.hpp"
#include "runtime/tables/file_io.hpp"

namespace dorvan {

struct FieldInfo {
    std::string name;  // upper case, at most 10 characters
    char type = 'C';   // C N D L M
    int len = 10;
    int dec = 0;
    int offset = 0;  // within the record, after the deletion flag
};

struct DbfHeader {
    uint8_t version = 0x03;
    int year = 2000, month = 1, day = 1;  // last update
    uint32_t count = 0;
    uint32_t headerLen = 0;
    uint32_t recordLen = 1;
    std::vector<FieldInfo> fields;
    bool hasMemo() const;
    // Where record recno (from 1) starts in the file.
    uint64_t recordOffset(uint32_t recno) const {
        return headerLen + static_cast<uint64_t>(recno - 1) * recordLen;
    }
    // Where the counted records end: the end mark's place.
    uint64_t recordsEnd() const { return headerLen + static_cast<uint64_t>(count) * recordLen; }
};

// Checks a structure given by a caller (names, types, widths) and fills in
// the offsets and lengths; throws TableError "Create error".
DbfHeader makeDbfHeader(std::vector<FieldInfo> fields, const std::string& file);
std::string encodeDbfHeader(const DbfHeader& h);
// Reads and checks the header of an open table; any inconsistency with the
// file's own size is "Corruption detected".
DbfHeader readDbfHeader(const FileHandle& f, const std::string& name);

// Field encodings.
std::string formatNumber(double n, int len, int dec);  // right-aligned, '*' when too wide
double parseNumber(std::string_view raw);
std::string encodeDate(Date d);  // YYYYMMDD, blanks for the empty date
Date decodeDate(std::string_view raw);

}  // namespace dorvan
