// Fuzz target for the DBF, DBT and NTX readers. An input is three files:
// two little-endian 32-bit lengths, then the table, the memo file and the
// index, one after the other.
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "runtime/tables/memo_scan.hpp"
#include "runtime/tables/table.hpp"
#include "runtime/tables/text_find.hpp"
#include "runtime/tables/table_error.hpp"

namespace {

// A plain buffer: the clean-up at exit must not outlive a std::string.
char gFolder[64];

void removeFolder() {
    std::filesystem::remove_all(gFolder);
}

std::string folder() {
    if (!gFolder[0]) {
        std::strcpy(gFolder, "/tmp/dorvan-fuzz-XXXXXX");
        if (!mkdtemp(gFolder)) std::abort();
        std::atexit(removeFolder);
    }
    return gFolder;
}

void put(const std::string& path, const uint8_t* p, size_t n) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    if (n) std::fwrite(p, 1, n, f);
    std::fclose(f);
}

uint32_t le32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}

void walk(dorvan::Table& t) {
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
    // The search's sequential scan of each memo field, and its candidates.
    static const std::array<uint8_t, 256> caseless = [] {
        std::array<uint8_t, 256> f{};
        for (int b = 0; b < 256; ++b) f[b] = static_cast<uint8_t>(b >= 'A' && b <= 'Z' ? b + 32 : b);
        return f;
    }();
    for (size_t i = 0; i < t.fields().size(); ++i) {
        if (t.fields()[i].type != 'M') continue;
        for (const auto* fold : {static_cast<const std::array<uint8_t, 256>*>(nullptr), &caseless}) {
            dorvan::TextFinder finder("ab", fold);
            dorvan::MemoScan().run(t, static_cast<int>(i), 1, t.lastRec(), finder,
                                  [&](uint32_t r, std::string_view text) {
                                      (void)finder.find(text);
                                      t.goTo(r);
                                      (void)t.getText(static_cast<int>(i));
                                      return false;
                                  });
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 8) return 0;
    size_t a = le32(data), b = le32(data + 4);
    size_t rest = size - 8;
    if (a > rest) a = rest;
    if (b > rest - a) b = rest - a;
    const uint8_t* p = data + 8;
    std::string dir = folder();
    put(dir + "/F.DBF", p, a);
    put(dir + "/F.DBT", p + a, b);
    put(dir + "/F.NTX", p + a + b, rest - a - b);
    dorvan::Table t;
    try {
        t.open(dir + "/F.DBF", true, true);
        walk(t);
        t.setIndex(dir + "/F.NTX");
        walk(t);
    } catch (const dorvan::TableError&) {
    }
    return 0;
}
