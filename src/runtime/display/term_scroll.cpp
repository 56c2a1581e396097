#include "runtime/display/term_scroll.hpp"

#include <set>
#include <vector>

#include "runtime/display/term_info.hpp"

namespace dorvan {

std::optional<ScrollMove> findScroll(int first, int last, int width,
                                     const std::function<int(int, int)>& diff,
                                     const std::function<bool(int, int)>& rowKey,
                                     int overheadCells) {
    const int n = last - first + 1;
    if (n < 2) return std::nullopt;
    std::vector<int> d0(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) d0[static_cast<size_t>(i)] = diff(first + i, first + i);
    // Shifts worth a look: a changed row that equals some other shown row.
    std::set<int> shifts;
    for (int i = 0; i < n; ++i) {
        if (d0[static_cast<size_t>(i)] == 0) continue;
        for (int j = 0; j < n; ++j)
            if (j != i && rowKey(first + i, first + j)) shifts.insert(j - i);
    }
    std::optional<ScrollMove> best;
    int bestSaving = 0;
    std::vector<int> dk(static_cast<size_t>(n));
    for (int k : shifts) {
        // Row i then shows what row i + k showed.
        for (int i = 0; i < n; ++i) {
            const int j = i + k;
            dk[static_cast<size_t>(i)] = j >= 0 && j < n ? diff(first + i, first + j) : width;
        }
        const int m = k > 0 ? k : -k;
        // Region [a, b]: rows that receive moved contents gain d0 - dk, the
        // m rows that appear cost a whole row less what was to send anyway.
        std::vector<int> moved(static_cast<size_t>(n + 1), 0),
            appear(static_cast<size_t>(n + 1), 0);
        for (int i = 0; i < n; ++i) {
            const int d = d0[static_cast<size_t>(i)];
            moved[static_cast<size_t>(i + 1)] =
                moved[static_cast<size_t>(i)] + d - dk[static_cast<size_t>(i)];
            appear[static_cast<size_t>(i + 1)] = appear[static_cast<size_t>(i)] + d - width;
        }
        auto sum = [](const std::vector<int>& p, int from, int to) {  // rows from..to
            return from > to ? 0 : p[static_cast<size_t>(to + 1)] - p[static_cast<size_t>(from)];
        };
        for (int a = 0; a < n; ++a)
            for (int b = a + m; b < n; ++b) {
                const int saving = k > 0 ? sum(moved, a, b - m) + sum(appear, b - m + 1, b)
                                         : sum(appear, a, a + m - 1) + sum(moved, a + m, b);
                if (saving - overheadCells > bestSaving) {
                    bestSaving = saving - overheadCells;
                    best = ScrollMove{first + a, first + b, k};
                }
            }
    }
    return best;
}

bool canScroll(const TermSequences& seq) {
    return (seq.csr && !seq.ind.empty() && !seq.ri.empty()) || (seq.il && seq.dl);
}

std::string scrollBytes(const TermSequences& seq, const ScrollMove& mv, const ScrollPlace& at,
                        ScrollRegion* kept) {
    std::string out;
    const int m = mv.shift > 0 ? mv.shift : -mv.shift;
    const int top = mv.top + at.originRow, bottom = mv.bottom + at.originRow;
    auto cup = [&](int row) { return seq.cup(row, at.originCol); };
    if (seq.csr && !seq.ind.empty() && !seq.ri.empty()) {
        if (!kept || kept->top != top || kept->bottom != bottom) out += seq.csr(top, bottom);
        // CSI S and CSI T scroll the region wherever the cursor is.
        const std::string su = seq.indn ? seq.indn(m) : std::string();
        const std::string sd = seq.rin ? seq.rin(m) : std::string();
        const bool ansiSu = su.size() > 2 && su.compare(0, 2, "\x1b[") == 0 && su.back() == 'S';
        const bool ansiSd = sd.size() > 2 && sd.compare(0, 2, "\x1b[") == 0 && sd.back() == 'T';
        if (mv.shift > 0 && ansiSu) {
            out += su;
        } else if (mv.shift < 0 && ansiSd) {
            out += sd;
        } else if (mv.shift > 0) {
            out += cup(bottom);
            if (m > 1 && seq.indn) {
                out += seq.indn(m);
            } else {
                for (int i = 0; i < m; ++i) out += seq.ind;
            }
        } else {
            out += cup(top);
            if (m > 1 && seq.rin) {
                out += seq.rin(m);
            } else {
                for (int i = 0; i < m; ++i) out += seq.ri;
            }
        }
        if (kept) {
            *kept = ScrollRegion{top, bottom};
            return out;
        }
        // The whole terminal again; the ANSI form needs no numbers for it.
        const std::string all = seq.csr(0, at.terminalRows - 1);
        const std::string ansiAll = "\x1b[1;" + std::to_string(at.terminalRows) + 'r';
        out += all == ansiAll ? std::string("\x1b[r") : all;
        return out;
    }
    // Lines deleted or inserted move every row below them, to the
    // terminal's end: only when the screen reaches it.
    if (!seq.il || !seq.dl || at.originRow + kRows != at.terminalRows) return out;
    const int last = at.terminalRows - 1;
    if (mv.shift > 0) {
        out += cup(top);
        out += seq.dl(m);
        if (bottom < last) {
            out += cup(bottom - m + 1);
            out += seq.il(m);
        }
    } else {
        if (bottom < last) {
            out += cup(bottom - m + 1);
            out += seq.dl(m);
        }
        out += cup(top);
        out += seq.il(m);
    }
    return out;
}

void addScrolling(TermSequences& seq, const TermInfo& info) {
    const TermInfo* ti = &info;
    seq.bce = info.flag("bce");
    if (info.raw("el")) seq.el = info.str("el");
    if (info.raw("ech")) seq.ech = [ti](int n) { return ti->param("ech", n); };
    if (info.raw("csr") && info.raw("ind") && info.raw("ri")) {
        seq.csr = [ti](int top, int bottom) { return ti->param("csr", top, bottom); };
        seq.ind = info.str("ind");
        seq.ri = info.str("ri");
        if (info.raw("indn")) seq.indn = [ti](int n) { return ti->param("indn", n); };
        if (info.raw("rin")) seq.rin = [ti](int n) { return ti->param("rin", n); };
    }
    if (info.raw("il") && info.raw("dl")) {
        seq.il = [ti](int n) { return ti->param("il", n); };
        seq.dl = [ti](int n) { return ti->param("dl", n); };
    } else if (info.raw("il1") && info.raw("dl1")) {
        const std::string il1 = info.str("il1"), dl1 = info.str("dl1");
        auto times = [](std::string one) {
            return [one](int n) {
                std::string s;
                for (int i = 0; i < n; ++i) s += one;
                return s;
            };
        };
        seq.il = times(il1);
        seq.dl = times(dl1);
    }
}

}  // namespace dorvan
