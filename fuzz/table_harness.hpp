#pragma once
// What the fuzz targets and the replay of kept inputs do with one input.
// An input is three files: two little-endian 32-bit lengths, then the
// table, the memo file and the index (the rest). The top bit of the first
// length makes the table a FIFO instead, the next bit the index; the top
// bit of the second length makes the memo file a FIFO.
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

#include "runtime/tables/memo_scan.hpp"
#include "runtime/tables/table.hpp"
#include "runtime/tables/table_error.hpp"
#include "runtime/tables/text_find.hpp"

namespace dorvan::fuzzcase {

inline uint32_t le32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}

inline void put(const std::string& path, const uint8_t* p, size_t n, bool fifo) {
    ::unlink(path.c_str());
    if (fifo) {
        ::mkfifo(path.c_str(), 0600);
        return;
    }
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    if (n) std::fwrite(p, 1, n, f);
    std::fclose(f);
}

// Writes the input's files into dir as F.DBF, F.DBT and F.NTX.
inline void unpack(const std::string& dir, const uint8_t* data, size_t size) {
    uint32_t a = 0, b = 0;
    if (size >= 8) {
        a = le32(data);
        b = le32(data + 4);
    }
    const bool dbfFifo = a & 0x80000000u, ntxFifo = a & 0x40000000u, dbtFifo = b & 0x80000000u;
    size_t la = a & 0x3FFFFFFFu, lb = b & 0x7FFFFFFFu;
    size_t rest = size >= 8 ? size - 8 : 0;
    if (la > rest) la = rest;
    if (lb > rest - la) lb = rest - la;
    const uint8_t* p = data + (size >= 8 ? 8 : size);
    put(dir + "/F.DBF", p, la, dbfFifo);
    put(dir + "/F.DBT", p + la, lb, dbtFifo);
    put(dir + "/F.NTX", p + la + lb, rest - la - lb, ntxFifo);
}

// Every field of every record, memo texts included, then the other moves.
inline void walk(Table& t) {
    size_t guard = 0;
    for (t.goTop(); !t.eof() && guard < 100000; t.skip(1), ++guard) {
        for (size_t i = 0; i < t.fields().size(); ++i) {
            (void)t.getText(static_cast<int>(i));
            (void)t.getNumber(static_cast<int>(i));
        }
        (void)t.deleted();
    }
    t.skip(-1);
    t.goBottom();
    t.goTo(static_cast<long>(t.lastRec() / 2));
}

// The search's sequential scan of each memo field, exact and caseless,
// with each candidate's text read as the search confirms it.
inline void scanMemos(Table& t) {
    static const std::array<uint8_t, 256> caseless = [] {
        std::array<uint8_t, 256> f{};
        for (int b = 0; b < 256; ++b)
            f[b] = static_cast<uint8_t>(b >= 'A' && b <= 'Z' ? b + 32 : b);
        return f;
    }();
    MemoScan scan;
    for (size_t i = 0; i < t.fields().size(); ++i) {
        if (t.fields()[i].type != 'M') continue;
        for (const auto* fold :
             {static_cast<const std::array<uint8_t, 256>*>(nullptr), &caseless}) {
            TextFinder finder("ab", fold);
            scan.run(t, static_cast<int>(i), 1, t.lastRec(), finder,
                     [&](uint32_t r, std::string_view text) {
                         (void)finder.find(text);
                         t.goTo(r);
                         (void)t.getText(static_cast<int>(i));
                         return false;
                     });
        }
    }
}

// Opened shared and read-only, walked, then walked through the index.
inline void readCase(const std::string& dir) {
    Table t;
    try {
        t.open(dir + "/F.DBF", true, true);
        try {
            scanMemos(t);
        } catch (const TableError&) {
        }
        walk(t);
        t.setIndex(dir + "/F.NTX");
        walk(t);
    } catch (const TableError&) {
    }
}

// Opened exclusive: every field of the first records changed, some records
// deleted, one appended, the table packed; then opened again and read.
inline void writeCase(const std::string& dir) {
    try {
        Table t;
        t.open(dir + "/F.DBF");
        try {
            t.setIndex(dir + "/F.NTX");
        } catch (const TableError&) {
        }
        size_t n = 0;
        for (t.goTop(); !t.eof() && n < 64; t.skip(1), ++n) {
            for (size_t i = 0; i < t.fields().size(); ++i) {
                const int f = static_cast<int>(i);
                switch (t.fields()[i].type) {
                    case 'N':
                        t.putNumber(f, t.getNumber(f) + 1);
                        break;
                    case 'L':
                        t.putLogical(f, !t.getLogical(f));
                        break;
                    case 'D':
                        t.putDate(f, t.getDate(f));
                        break;
                    case 'M':
                        t.putText(f, t.getText(f) + std::string(600 + n * 97, 'm'));
                        break;
                    default: {
                        std::string s = t.getText(f);
                        t.putText(f, std::string(s.rbegin(), s.rend()));
                    }
                }
            }
            if (n % 3 == 0) t.deleteRecord();
        }
        t.append();
        if (!t.fields().empty()) t.putText(0, "nuevo");
        t.pack();
        t.close();
    } catch (const TableError&) {
    }
    readCase(dir);
}

}  // namespace dorvan::fuzzcase
