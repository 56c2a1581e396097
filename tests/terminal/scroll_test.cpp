// Rows that moved between frames are moved by the terminal's own scrolling,
// and the screen that results is the frame, in every colour mode and with
// every way of scrolling a terminal may offer.
#include <gtest/gtest.h>

#include <random>

#include "runtime/codepage/codepage.hpp"
#include "runtime/display/term_render.hpp"
#include "runtime/display/term_scroll.hpp"
#include "vt_model.hpp"

namespace dorvan {
namespace {

using test::VtModel;
using test::VtPen;

// The pen a cell must show in a mode (fg -1 in Mono: the terminal's own).
VtPen penOf(ColorMode mode, const Look& l) {
    VtPen p;
    auto palette = [&](int vga) {
        switch (mode) {
            case ColorMode::Direct: {
                Rgb c = kVgaRgb[vga];
                return 0x1000000 | (c.r << 16) | (c.g << 8) | c.b;
            }
            case ColorMode::Xterm256:
                return nearestXterm256(kVgaRgb[vga]);
            case ColorMode::Ansi16:
                return vgaToAnsi(vga) + (vga >= 8 ? 8 : 0);
            default:
                return vgaToAnsi(vga & 7);
        }
    };
    if (mode == ColorMode::Mono) {
        p.bold = l.fg >= 8;
        p.reverse = (l.bg & 7) != 0;
    } else {
        p.fg = palette(l.fg);
        p.bg = palette(l.bg);
        p.bold = mode == ColorMode::Ansi8 && l.fg >= 8;
    }
    p.blink = l.blink;
    return p;
}

void expectShows(const VtModel& vt, const Screen& s, ColorMode mode) {
    int bad = 0;
    for (int r = 0; r < kRows && bad < 5; ++r)
        for (int c = 0; c < kCols && bad < 5; ++c) {
            const Cell cell = s.at(r, c);
            const VtPen want = penOf(mode, lookOf(cell.attr, true));
            const auto& got = vt.at(r, c);
            // A blank shows only its background (in Mono: reverse or not).
            const bool same =
                kCp437[cell.ch] == U' '
                    ? got.ch == U' ' && (mode == ColorMode::Mono ? got.pen.reverse == want.reverse
                                                                 : got.pen.bg == want.bg)
                    : got.ch == kCp437[cell.ch] && got.pen == want;
            if (!same) {
                ++bad;
                ADD_FAILURE() << "cell " << r << "," << c << " shows U+" << std::hex
                              << unsigned(got.ch) << " fg " << got.pen.fg << " bg " << got.pen.bg
                              << ", wanted U+" << unsigned(kCp437[cell.ch]) << " fg " << want.fg
                              << " bg " << want.bg;
            }
        }
}

// A framed text window like the viewer's: rows 2 to 22, a scroll bar on
// column 78, text lines of varied colours and blanks.
Screen viewer(int firstLine, int thumb) {
    Screen s;
    for (auto& c : s.cells) c = Cell{' ', 0x17};
    for (int r = 2; r <= 22; ++r) {
        s.at(r, 0) = s.at(r, 79) = Cell{0xBA, 0x1F};
        s.at(r, 78) = Cell{static_cast<uint8_t>(r == thumb ? 0xDB : 0xB0), 0x13};
    }
    for (int r = 3; r <= 21; ++r) {
        const int line = firstLine + r - 3;
        std::mt19937 rng(static_cast<unsigned>(line));
        for (int c = 2; c < 76; ++c) {
            const bool word = rng() % 7 != 0;
            s.at(r, c) = Cell{static_cast<uint8_t>(word ? 'a' + rng() % 26 : ' '),
                              static_cast<uint8_t>(rng() % 5 == 0 ? 0x1E : 0x17)};
        }
    }
    const std::string status = "Linea " + std::to_string(firstLine);
    for (size_t i = 0; i < status.size(); ++i)
        s.at(24, static_cast<int>(i)) = Cell{static_cast<uint8_t>(status[i]), 0x70};
    return s;
}

// A screen of random cells with rows a..b moved by shift (> 0 up) and fresh
// rows where they leave room.
Screen moved(const Screen& from, int a, int b, int shift, std::mt19937& rng) {
    Screen s = from;
    for (int r = a; r <= b; ++r) {
        const int src = r + shift;
        for (int c = 0; c < kCols; ++c)
            s.at(r, c) = src >= a && src <= b ? from.at(src, c)
                                              : Cell{static_cast<uint8_t>(rng() % 256),
                                                     static_cast<uint8_t>(rng() % 256)};
    }
    // Other changes around it.
    for (int k = 0; k < 6; ++k)
        s.at(static_cast<int>(rng() % kRows), static_cast<int>(rng() % kCols)) =
            Cell{static_cast<uint8_t>('A' + k), static_cast<uint8_t>(rng() % 256)};
    return s;
}

struct Way {
    const char* name;
    TermSequences seq;
};

std::vector<Way> ways() {
    TermSequences all = TermSequences::ansiScrolling();
    TermSequences regionOnly = all;
    regionOnly.indn = regionOnly.rin = nullptr;
    regionOnly.il = regionOnly.dl = nullptr;
    TermSequences linesOnly = all;
    linesOnly.csr = nullptr;
    return {{"region_n_at_a_time", all},
            {"region_one_line", regionOnly},
            {"insert_delete_lines", linesOnly},
            {"none", TermSequences{}}};
}

struct Case {
    ColorMode mode;
    size_t way;
};

class Scrolling : public ::testing::TestWithParam<Case> {};

TEST_P(Scrolling, MovedBlocksAndChangesAroundThemShowTheFrame) {
    const auto [mode, w] = GetParam();
    const Way way = ways()[w];
    std::mt19937 rng(99);
    Screen randomS;
    for (auto& c : randomS.cells)
        c = Cell{static_cast<uint8_t>(rng() % 256), static_cast<uint8_t>(rng() % 256)};
    // Each step: the screen before, the screen after.
    std::vector<std::pair<Screen, Screen>> steps = {
        {viewer(1, 4), viewer(2, 4)},    // one line down
        {viewer(2, 4), viewer(3, 5)},    // and the thumb moves
        {viewer(3, 5), viewer(2, 5)},    // one line up
        {viewer(2, 5), viewer(7, 6)},    // five at once
        {viewer(7, 6), viewer(26, 12)},  // a page: nothing to reuse
        {randomS, moved(randomS, 8, 15, 2, rng)},
        {randomS, moved(randomS, 10, 24, -3, rng)},  // down, to the last row
        {randomS, moved(randomS, 0, 24, 1, rng)},    // the whole screen up
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        const auto& [before, after] = steps[i];
        TermRenderer r(mode, Charset::Utf8, way.seq);
        TermRenderer plain(mode, Charset::Utf8);
        VtModel vt;
        std::string out, plainOut;
        Frame f;
        f.screen = &before;
        f.cursorVisible = false;
        r.render(f, out);
        plain.render(f, plainOut);
        vt.feed(out);
        out.clear();
        plainOut.clear();
        f.screen = &after;
        r.render(f, out);
        plain.render(f, plainOut);
        vt.feed(out);
        expectShows(vt, after, mode);
        EXPECT_LE(out.size(), plainOut.size()) << "step " << i;
        if (i < 4 && canScroll(way.seq)) {
            EXPECT_GT(vt.scrolls(), 0) << "step " << i;
            EXPECT_LT(out.size() * 2, plainOut.size()) << "step " << i;
        }
        if (!canScroll(way.seq)) {
            EXPECT_EQ(vt.scrolls(), 0);
        }
        if (HasFailure()) FAIL() << way.name << " step " << i;
    }
}

std::vector<Case> allCases() {
    std::vector<Case> v;
    for (ColorMode m : {ColorMode::Direct, ColorMode::Xterm256, ColorMode::Ansi16, ColorMode::Ansi8,
                        ColorMode::Mono})
        for (size_t w = 0; w < ways().size(); ++w) v.push_back({m, w});
    return v;
}

std::string caseName(const ::testing::TestParamInfo<Case>& i) {
    static const char* modes[] = {"Mono", "Ansi16", "Ansi8", "Xterm256", "Direct"};
    return std::string(modes[static_cast<int>(i.param.mode)]) + "_" + ways()[i.param.way].name;
}

INSTANTIATE_TEST_SUITE_P(ModesAndWays, Scrolling, ::testing::ValuesIn(allCases()), caseName);

// One line down in a viewer: the text moves by the terminal; what is sent
// besides the move is what one new row and the status line cost alone.
TEST(ScrollBytes, OneLineInAViewerCostsItsNewRowAndTheMove) {
    for (ColorMode mode : {ColorMode::Direct, ColorMode::Xterm256, ColorMode::Ansi16}) {
        const Screen a = viewer(1, 4), b = viewer(2, 4);
        // The same step for a terminal that had the text moved already.
        Screen shifted = a;
        for (int r = 3; r < 21; ++r)
            for (int c = 0; c < kCols; ++c) shifted.at(r, c) = a.at(r + 1, c);
        auto bytes = [&](const Screen& from, const Screen& to, TermSequences seq) {
            TermRenderer r(mode, Charset::Utf8, std::move(seq));
            Frame f;
            f.screen = &from;
            f.cursorVisible = false;
            std::string out;
            r.render(f, out);
            out.clear();
            f.screen = &to;
            r.render(f, out);
            return out.size();
        };
        const size_t scrolled = bytes(a, b, TermSequences::ansiScrolling());
        const size_t newRowOnly = bytes(shifted, b, TermSequences{});
        const size_t plain = bytes(a, b, TermSequences{});
        // "\x1b[4;22r" "\x1b[22;1H" "\n" "\x1b[1;25r", a move to the new row,
        // and its frame and scroll bar cells, which come in blank: three
        // glyphs and four colour changes to and from them, and the pen the
        // blank rows come in.
        const size_t sgr = mode == ColorMode::Direct ? 19 : mode == ColorMode::Xterm256 ? 11 : 5;
        EXPECT_LE(scrolled, newRowOnly + 40 + 5 * sgr) << static_cast<int>(mode);
        EXPECT_LT(scrolled * 4, plain) << static_cast<int>(mode);
    }
}

// Lines down in a viewer, with the scroll bar's thumb staying and moving,
// then runs of blanks: the screen shows each frame in every colour mode,
// on terminals whose erases take the pen's background and on those whose
// erases do not (then blanks go as spaces); the scrolling region is set
// once for both moves.
TEST(ScrollBytes, MovedBlocksAndErasedBlanksShowEachFrame) {
    Screen blanks = viewer(3, 5);
    for (int c = 2; c < 76; ++c) blanks.at(10, c) = Cell{' ', 0x17};     // inside the frame
    for (int c = 5; c < kCols; ++c) blanks.at(24, c) = Cell{' ', 0x70};  // to the row's end
    const Screen frames[] = {viewer(1, 4), viewer(2, 4), viewer(3, 5), blanks};
    for (ColorMode mode : {ColorMode::Direct, ColorMode::Xterm256, ColorMode::Ansi16,
                           ColorMode::Ansi8, ColorMode::Mono})
        for (bool bce : {true, false}) {
            SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(mode) << " bce " << bce);
            TermSequences seq = TermSequences::ansiScrolling();
            seq.bce = bce;
            TermRenderer r(mode, Charset::Utf8, seq);
            VtModel vt;
            vt.setBce(bce);
            std::vector<std::string> sent;
            for (const Screen& s : frames) {
                Frame f;
                f.screen = &s;
                f.cursorVisible = false;
                std::string out;
                r.render(f, out);
                vt.feed(out);
                expectShows(vt, s, mode);
                sent.push_back(out);
            }
            EXPECT_NE(sent[1].find("\x1b[4;22r"), std::string::npos);
            EXPECT_EQ(sent[2].find("\x1b[4;22r"), std::string::npos) << "region set again";
            const bool erases = bce && mode != ColorMode::Mono;
            EXPECT_EQ(sent[3].find("X") != std::string::npos, erases);
            EXPECT_EQ(sent[3].find("\x1b[K") != std::string::npos, erases);
            if (erases) {
                // Fewer bytes than the same frame sent with spaces.
                TermSequences spaces = seq;
                spaces.el.clear();
                spaces.ech = nullptr;
                TermRenderer plain(mode, Charset::Utf8, spaces);
                std::string out;
                for (const Screen& s : frames) {
                    Frame f;
                    f.screen = &s;
                    f.cursorVisible = false;
                    out.clear();
                    plain.render(f, out);
                }
                EXPECT_LT(sent[3].size() + 50, out.size());
            }
        }
}

// On a larger terminal the screen stands in the middle: rows scroll inside
// a region placed there, the region is reset to the whole terminal after,
// and nothing scrolls while columns lie beside the screen.
TEST(ScrollPlaces, LargerTerminals) {
    struct Place {
        int width, height;
        bool scrolls;
    };
    for (Place p : {Place{80, 31, true}, Place{100, 25, false}, Place{81, 27, false}}) {
        const int originRow = (p.height - kRows) / 2, originCol = (p.width - kCols) / 2;
        for (TermSequences seq : {TermSequences::ansiScrolling(), [] {
                                      TermSequences lines = TermSequences::ansiScrolling();
                                      lines.csr = nullptr;
                                      return lines;
                                  }()}) {
            TermRenderer r(ColorMode::Ansi16, Charset::Utf8, seq);
            r.setOrigin(originRow, originCol);
            r.setTerminalSize(p.width, p.height);
            VtModel vt(p.width, p.height);
            const Screen a = viewer(1, 4), b = viewer(2, 4);
            Frame f;
            f.screen = &a;
            f.cursorVisible = false;
            std::string out;
            r.render(f, out);
            vt.feed(out);
            out.clear();
            f.screen = &b;
            r.render(f, out);
            vt.feed(out);
            // Insert and delete line move rows to the terminal's end: only
            // when the screen reaches it.
            const bool expectScroll = p.scrolls && (seq.csr || originRow + kRows == p.height);
            EXPECT_EQ(vt.scrolls() > 0, expectScroll) << p.width << "x" << p.height;
            for (int row = 0; row < kRows; ++row)
                for (int col = 0; col < kCols; ++col)
                    ASSERT_EQ(vt.at(row + originRow, col + originCol).ch, kCp437[b.at(row, col).ch])
                        << p.width << "x" << p.height << " cell " << row << "," << col;
            // The margins stay blank and, once the program has left (the
            // region may stay set between frames), the last row scrolls the
            // whole terminal: a line feed there moves row 1 to row 0.
            for (int row = 0; row < p.height; ++row)
                for (int col = 0; col < p.width; ++col)
                    if (row < originRow || row >= originRow + kRows || col < originCol ||
                        col >= originCol + kCols) {
                        ASSERT_EQ(vt.at(row, col).ch, U' ') << row << "," << col;
                    }
            vt.feed(r.leaveSequence());
            const int before = vt.scrolls();
            vt.feed("\x1b[" + std::to_string(p.height) + ";1H\n");
            EXPECT_EQ(vt.scrolls(), before + 1);
            EXPECT_EQ(vt.at(originRow - 1 >= 0 ? originRow - 1 : 0, originCol).ch,
                      originRow > 0 ? kCp437[b.at(0, 0).ch] : kCp437[b.at(1, 0).ch]);
        }
    }
}

TEST(FindScroll, PicksTheShiftAndRegionThatSaveMost) {
    // Rows as numbers: shown 0..9, new rows show 1..9 then a new one.
    std::vector<int> shown = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    std::vector<int> want = {1, 2, 3, 4, 5, 6, 7, 8, 9, 42};
    auto diff = [&](int r, int s) { return want[r] == shown[s] ? 0 : 80; };
    auto key = [&](int r, int s) { return want[r] == shown[s]; };
    auto m = findScroll(0, 9, 80, diff, key, 10);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->shift, 1);
    EXPECT_EQ(m->top, 0);
    EXPECT_EQ(m->bottom, 9);
    // Nothing moved: no move.
    want = shown;
    EXPECT_FALSE(findScroll(0, 9, 80, diff, key, 10));
    // A move that saves less than it costs is not made.
    want = {0, 1, 2, 3, 4, 5, 6, 7, 9, 8};
    auto small = [&](int r, int s) { return want[r] == shown[s] ? 0 : 3; };
    EXPECT_FALSE(findScroll(0, 9, 80, small, key, 10));
}

}  // namespace
}  // namespace dorvan
