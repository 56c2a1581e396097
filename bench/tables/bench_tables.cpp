// Table layer benchmarks: one measurement per run, printed as
// "name records seconds peak_kb" so run.sh can set them side by side.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "../support/bench_clock.hpp"
#include "runtime/codepage/fold.hpp"
#include "runtime/tables/dbf_header.hpp"
#include "runtime/tables/file_io.hpp"
#include "runtime/tables/memo_file.hpp"
#include "runtime/tables/memo_scan.hpp"
#include "runtime/tables/table.hpp"
#include "runtime/tables/table_error.hpp"
#include "runtime/tables/tables.hpp"

using namespace dorvan;
using dorvan::bench::since;

namespace {

long peakKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

void replace(const std::string& path, const std::string& bytes) {
    ReplacementFile f(path);
    f.write(bytes);
    f.flush();
    f.commit();
}

std::string word(std::mt19937& rng) {
    static const char* words[] = {
        "programa", "función", "variable", "bloque", "índice", "tabla", "registro", "campo", "memo",
        "pantalla", "tecla",   "ventana",  "menú",   "botón",  "error", "clase",    "objeto"};
    return words[rng() % (sizeof words / sizeof *words)];
}

// A help table of n topics whose texts are about memoBytes long.
void genHelp(const std::string& dir, uint32_t n, size_t memoBytes) {
    DbfHeader h = makeDbfHeader(
        {{"TITULO", 'C', 64, 0, 0}, {"TEXTO", 'M', 10, 0, 0}, {"ADEMAS", 'C', 254, 0, 0}}, "H");
    h.count = n;
    std::string dbf = encodeDbfHeader(h), memo(kMemoBlock, '\0');
    dbf.reserve(dbf.size() + static_cast<size_t>(n) * h.recordLen);
    memo.reserve(static_cast<size_t>(n) * (memoBytes + kMemoBlock));
    std::mt19937 rng(1);
    for (uint32_t i = 1; i <= n; ++i) {
        std::string text, line;
        while (text.size() < memoBytes) {
            std::string w = word(rng);
            if (line.size() + w.size() + 1 > 60) {
                text += line + "\r\n";
                line.clear();
            }
            line += w + " ";
        }
        if (i == n) text += "AGUJA en el pajar\r\n";  // the one hit, in the last topic
        std::string title = "Tema " + std::to_string(i);
        title.resize(64, ' ');
        uint32_t blk = MemoFile::appendTo(memo, text);
        dbf += " " + title + formatNumber(blk, 10, 0) + std::string(254, ' ');
    }
    dbf += '\x1A';
    MemoFile::finish(memo);
    replace(dir + "/HELP.DBT", memo);
    replace(dir + "/HELP.DBF", dbf);
}

// A key table of n records, every third one deleted, with its index.
void genKeys(const std::string& dir, uint32_t n) {
    DbfHeader h = makeDbfHeader(
        {{"TECLA", 'C', 20, 0, 0}, {"DEFINE", 'C', 16, 0, 0}, {"CODIGO", 'N', 4, 0, 0}}, "K");
    h.count = n;
    std::string dbf = encodeDbfHeader(h);
    std::mt19937 rng(2);
    for (uint32_t i = 1; i <= n; ++i) {
        std::string t = "Tecla " + std::to_string(rng() % 1000000), d = "K_" + std::to_string(i);
        t.resize(20, ' ');
        d.resize(16, ' ');
        dbf += (i % 3 == 0 ? "*" : " ") + t + d + formatNumber(i % 1000, 4, 0);
    }
    dbf += '\x1A';
    replace(dir + "/KEYS.DBF", dbf);
    Table tb;
    tb.open(dir + "/KEYS.DBF");
    tb.createIndex(dir + "/KEYS.NTX", "UPPER(TECLA)");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: bench_tables gen-help DIR N [BYTES] | gen-keys DIR N | titles DIR |"
                     " search DIR TEXT | pack DIR\n");
        return 2;
    }
    std::string cmd = argv[1], dir = argv[2];
    try {
        if (cmd == "gen-help") {
            genHelp(dir, static_cast<uint32_t>(std::atol(argv[3])),
                    argc > 4 ? static_cast<size_t>(std::atol(argv[4])) : 4000);
            return 0;
        }
        if (cmd == "gen-keys") {
            genKeys(dir, static_cast<uint32_t>(std::atol(argv[3])));
            return 0;
        }
        auto t0 = std::chrono::steady_clock::now();
        if (cmd == "titles") {
            // As the topic index reads them: shared, read-only, every TITULO.
            Table t;
            t.open(dir + "/HELP.DBF", true, true);
            size_t bytes = 0;
            int f = t.fieldPos("TITULO");
            std::vector<std::string> titles;
            for (t.goTop(); !t.eof(); t.skip(1)) titles.push_back(t.getText(f));
            for (const auto& s : titles) bytes += s.size();
            std::printf("titles %u %.4f %ld\n", t.lastRec(), since(t0), peakKb());
            return bytes ? 0 : 1;
        }
        if (cmd == "search") {
            // As the search does it: every text with soft breaks made hard.
            Table t;
            t.open(dir + "/HELP.DBF", true, true);
            int f = t.fieldPos("TEXTO");
            std::string needle = argc > 3 ? argv[3] : "AGUJA";
            long hits = 0;
            for (t.goTop(); !t.eof(); t.skip(1))
                if (HARDCR(t.getText(f)).find(needle) != std::string::npos) ++hits;
            std::printf("search %u %.4f %ld hits=%ld\n", t.lastRec(), since(t0), peakKb(), hits);
            return 0;
        }
        if (cmd == "scan") {
            // The sequential scan the search uses, confirming each candidate.
            Table t;
            t.open(dir + "/HELP.DBF", true, true);
            int f = t.fieldPos("TEXTO");
            std::string needle = argc > 3 ? argv[3] : "AGUJA";
            bool fold = argc > 4 && std::string(argv[4]) == "fold";
            TextFinder finder(needle, fold ? &cp850FoldTable() : nullptr);
            long hits = 0;
            MemoScan().run(t, f, 1, t.lastRec(), finder, [&](uint32_t r, std::string_view text) {
                t.goTo(r);
                if (finder.find(HARDCR(text.empty() ? t.getText(f) : std::string(text))) !=
                    TextFinder::npos)
                    ++hits;
                return false;
            });
            std::printf("scan %u %.4f %ld hits=%ld\n", t.lastRec(), since(t0), peakKb(), hits);
            return 0;
        }
        if (cmd == "pack") {
            Table t;
            t.open(dir + "/KEYS.DBF");
            uint32_t before = t.lastRec();
            t.setIndex(dir + "/KEYS.NTX");
            t0 = std::chrono::steady_clock::now();
            t.pack();
            std::printf("pack %u %.4f %ld kept=%u\n", before, since(t0), peakKb(), t.lastRec());
            return 0;
        }
    } catch (const TableError& e) {
        std::fprintf(stderr, "%s: %s\n", e.info.operation.c_str(), e.info.description.c_str());
        return 1;
    }
    return 2;
}
