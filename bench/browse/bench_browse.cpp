// One PgDn in the browse of an indexed key table: time and bytes read, at
// any number of records. The keys are stored out of order, so the index
// visits the file at random. Prints "pgdn records median_us bytes rchar".
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "reference/browser.hpp"
#include "runtime/console/console_state.hpp"
#include "runtime/display/headless.hpp"
#include "runtime/tables/tables.hpp"

using namespace dorvan;

namespace {

uint64_t rchar() {
    std::ifstream io("/proc/self/io");
    std::string k;
    uint64_t v = 0;
    while (io >> k >> v)
        if (k == "rchar:") return v;
    return 0;
}

void makeTable(int n) {
    DBCREATE("T", {{"TECLA", 'C', 20, 0, 0}, {"DEFINE", 'C', 16, 0, 0}, {"CODIGO", 'N', 4, 0, 0}});
    DBUSEAREA("T");
    std::vector<int> perm(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) perm[static_cast<size_t>(i)] = i;
    std::shuffle(perm.begin(), perm.end(), std::mt19937(7));
    for (int i = 0; i < n; ++i) {
        DBAPPEND();
        char key[24];
        std::snprintf(key, sizeof key, "K%07d", perm[static_cast<size_t>(i)]);
        FIELDPUT("TECLA", key);
        FIELDPUT("DEFINE", std::string("K_") + key);
        FIELDPUT("CODIGO", static_cast<double>(i % 1000));
    }
    DBCREATEINDEX("T", "UPPER(TECLA)");
    DBCLOSEAREA();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_browse DIR RECORDS [REPEATS]\n");
        return 2;
    }
    if (chdir(argv[1]) != 0) return 2;
    const int n = std::atoi(argv[2]);
    const int reps = argc > 3 ? std::atoi(argv[3]) : 200;
    makeTable(n);
    std::vector<double> times;
    uint64_t bytes = 0, sys = 0;
    for (int rep = 0; rep < reps; ++rep) {
        // A fresh open each time: the PgDn meets records not read before.
        auto hd = std::make_unique<HeadlessDisplay>();
        HeadlessDisplay* h = hd.get();
        Console::get().attach(std::move(hd));
        DBUSEAREA("T", true, true);
        DBSETINDEX("T");
        std::chrono::steady_clock::time_point t0;
        uint64_t b0 = 0, r0 = 0;
        h->check([&](const Frame&) {
            b0 = WorkArea::get().table.recordBytesRead();
            r0 = rchar();
            t0 = std::chrono::steady_clock::now();
        });
        h->key(K_PGDN).check([&](const Frame&) {
            times.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                    .count());
            bytes += WorkArea::get().table.recordBytesRead() - b0;
            sys += rchar() - r0;
        });
        h->key(K_ESC);
        DBFBROWSE(5, 5, 20, 75, {"TECLA", "DEFINE", "CODIGO"}, {"Tecla", "Definicion", "Codigo"},
                  false);
        DBCLOSEAREA();
    }
    std::sort(times.begin(), times.end());
    std::printf("pgdn %d %.1f %llu %llu\n", n, times[times.size() / 2],
                static_cast<unsigned long long>(bytes / static_cast<uint64_t>(reps)),
                static_cast<unsigned long long>(sys / static_cast<uint64_t>(reps)));
    return 0;
}
