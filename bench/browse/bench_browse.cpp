// One PgDn in the browse of an indexed key table: time and bytes read, at
// any number of records, with the records stored shuffled (the index visits
// the file at random) and in key order.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

constexpr int kRows = 12;  // records a page of the browse shows
constexpr long kHeader = 129, kRecord = 41;

// Leaves the processor's caches as cold for every table.
void sweepCaches() {
    static std::vector<char> sweep(64u << 20);
    for (size_t i = 0; i < sweep.size(); i += 64) sweep[i] = static_cast<char>(sweep[i] + 1);
}

// Makes the table and returns the file offsets of the records the second
// page shows (keys kRows to 2 * kRows - 1).
std::vector<long> makeTable(int n, bool shuffled) {
    DBCREATE("T", {{"TECLA", 'C', 20, 0, 0}, {"DEFINE", 'C', 16, 0, 0}, {"CODIGO", 'N', 4, 0, 0}});
    DBUSEAREA("T");
    std::vector<int> perm(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) perm[static_cast<size_t>(i)] = i;
    if (shuffled) std::shuffle(perm.begin(), perm.end(), std::mt19937(7));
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
    // In key order, the order the PgDn reads them.
    std::vector<long> offsets(kRows, -1);
    for (int i = 0; i < n; ++i) {
        const int k = perm[static_cast<size_t>(i)];
        if (k >= kRows && k < 2 * kRows)
            offsets[static_cast<size_t>(k - kRows)] = kHeader + kRecord * i;
    }
    offsets.erase(std::remove(offsets.begin(), offsets.end(), -1L), offsets.end());
    return offsets;
}

struct Result {
    int records = 0;
    bool shuffled = true;
    std::vector<long> offsets;
    std::vector<double> times, reads, opens;
    uint64_t bytes = 0, sys = 0, mapped = 0;
};

// The reads alone: the system calls a PgDn makes for its records, made on
// their own, after the same sweep, on the file opened afresh. Shows how much
// of the PgDn is the kernel finding those records in its page cache.
void readsAlone(Result& res) {
    int fd = ::open("T.DBF", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    sweepCaches();
    char buf[kRecord];
    auto t0 = std::chrono::steady_clock::now();
    for (long off : res.offsets)
        if (::pread(fd, buf, sizeof buf, off) != static_cast<ssize_t>(sizeof buf)) break;
    res.reads.push_back(
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    ::close(fd);
}

// One PgDn on a table opened afresh, so it meets records not read before.
void onePgDn(Result& res) {
    auto hd = std::make_unique<HeadlessDisplay>();
    HeadlessDisplay* h = hd.get();
    Console::get().attach(std::move(hd));
    const auto open0 = std::chrono::steady_clock::now();
    DBUSEAREA("T", true, true);
    res.opens.push_back(
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - open0)
            .count());
    res.mapped = WorkArea::get().table.recordBytesMapped();
    DBSETINDEX("T");
    std::chrono::steady_clock::time_point t0;
    uint64_t b0 = 0, r0 = 0;
    h->check([&](const Frame&) {
        // Opening a large index leaves the processor's caches full of it:
        // both sizes start the PgDn with caches as cold.
        sweepCaches();
        b0 = WorkArea::get().table.recordBytesRead();
        r0 = rchar();
        t0 = std::chrono::steady_clock::now();
    });
    h->key(K_PGDN).check([&](const Frame&) {
        res.times.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                .count());
        res.bytes += WorkArea::get().table.recordBytesRead() - b0;
        res.sys += rchar() - r0;
    });
    h->key(K_ESC);
    DBFBROWSE(5, 5, 20, 75, {"TECLA", "DEFINE", "CODIGO"}, {"Tecla", "Definicion", "Codigo"},
              false);
    DBCLOSEAREA();
}

}  // namespace

// Usage: bench_browse DIR REPEATS RECORDS... ; the sizes take turns, so
// they share whatever the machine is doing.
int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: bench_browse DIR REPEATS RECORDS...\n");
        return 2;
    }
    const std::string dir = argv[1];
    const int reps = std::atoi(argv[2]);
    std::vector<Result> results;
    auto folder = [&](const Result& r) {
        return dir + "/" + std::to_string(r.records) + (r.shuffled ? "s" : "o");
    };
    for (bool shuffled : {true, false})
        for (int i = 3; i < argc; ++i) {
            Result r;
            r.records = std::atoi(argv[i]);
            r.shuffled = shuffled;
            const std::string sub = folder(r);
            mkdir(sub.c_str(), 0700);
            if (chdir(sub.c_str()) != 0) return 2;
            r.offsets = makeTable(r.records, shuffled);
            results.push_back(r);
        }
    for (int rep = 0; rep < reps; ++rep)
        for (auto& r : results) {
            const std::string sub = folder(r);
            if (chdir(sub.c_str()) != 0) return 2;
            onePgDn(r);
            if (r.shuffled) readsAlone(r);
        }
    // Shuffled tables read their records one by one; in key order the page
    // was read ahead with the first one, so there are no reads to replay.
    // The open maps a table of up to 64 MB whole: its time and bytes grow
    // with the table, beside the PgDn's.
    std::printf(
        "stored records median_us record_bytes rchar_bytes reads_alone_us open_us "
        "open_mapped_bytes\n");
    auto median = [](std::vector<double>& v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    for (auto& r : results) {
        const double t = median(r.times);
        char alone[32] = "-";
        if (!r.reads.empty()) std::snprintf(alone, sizeof alone, "%.1f", median(r.reads));
        std::printf("%s %d %.1f %llu %llu %s %.1f %llu\n", r.shuffled ? "shuffled" : "in-order",
                    r.records, t,
                    static_cast<unsigned long long>(r.bytes / static_cast<uint64_t>(reps)),
                    static_cast<unsigned long long>(r.sys / static_cast<uint64_t>(reps)), alone,
                    median(r.opens), static_cast<unsigned long long>(r.mapped));
    }
    return 0;
}
