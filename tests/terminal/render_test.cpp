// The renderer: what reaches the terminal is exactly the frame, and only
// what changed is sent.
#include <gtest/gtest.h>

#include <random>

#include "runtime/codepage/ascii_fallback.hpp"
#include "runtime/codepage/codepage.hpp"
#include "runtime/display/pointer.hpp"
#include "runtime/display/term_render.hpp"
#include "vt_model.hpp"

namespace dorvan {
namespace {

using test::VtModel;
using test::VtPen;

Screen randomScreen(std::mt19937& rng) {
    Screen s;
    for (auto& c : s.cells) {
        c.ch = static_cast<uint8_t>(rng() % 256);
        c.attr = static_cast<uint8_t>(rng() % 256);
    }
    return s;
}

Screen filled(uint8_t ch, uint8_t attr) {
    Screen s;
    for (auto& c : s.cells) c = Cell{ch, attr};
    return s;
}

Frame frameOf(const Screen& s, bool cursor = false, bool blink = true) {
    Frame f;
    f.screen = &s;
    f.cursorVisible = cursor;
    f.blink = blink;
    return f;
}

int paletteOf(ColorMode mode, int vga) {
    if (mode == ColorMode::Direct) {
        Rgb c = kVgaRgb[vga];
        return 0x1000000 | (c.r << 16) | (c.g << 8) | c.b;
    }
    if (mode == ColorMode::Xterm256) return nearestXterm256(kVgaRgb[vga]);
    return vgaToAnsi(vga) + (vga >= 8 ? 8 : 0);
}

// Checks every cell of the model against the frame, pointer included.
void expectShows(const VtModel& vt, const Frame& f, ColorMode mode) {
    int bad = 0;
    for (int r = 0; r < kRows && bad < 5; ++r)
        for (int c = 0; c < kCols && bad < 5; ++c) {
            Cell cell = f.screen->at(r, c);
            if (r == f.pointerRow && c == f.pointerCol) cell.attr = pointerAttr(cell.attr);
            Look l = lookOf(cell.attr, f.blink);
            VtPen want;
            want.fg = paletteOf(mode, l.fg);
            want.bg = paletteOf(mode, l.bg);
            want.blink = l.blink;
            const auto& got = vt.at(r, c);
            // A blank shows only its background.
            const bool same = kCp437[cell.ch] == U' '
                                  ? got.ch == U' ' && got.pen.bg == want.bg
                                  : got.ch == kCp437[cell.ch] && got.pen == want;
            if (!same) {
                ++bad;
                ADD_FAILURE() << "cell " << r << "," << c << " shows U+" << std::hex
                              << unsigned(got.ch) << " fg " << got.pen.fg << " bg " << got.pen.bg
                              << " blink " << got.pen.blink << ", wanted U+"
                              << unsigned(kCp437[cell.ch]) << " fg " << want.fg << " bg " << want.bg
                              << " blink " << want.blink;
            }
        }
}

class RenderModes : public ::testing::TestWithParam<ColorMode> {};

// A run of random frames, each a few random changes away from the last,
// with the pointer and the cursor moving and blinking switched: the model
// terminal must show each frame exactly.
TEST_P(RenderModes, EveryFrameShowsExactly) {
    const ColorMode mode = GetParam();
    std::mt19937 rng(1234);
    TermRenderer r(mode, Charset::Utf8);
    VtModel vt;
    Screen s = randomScreen(rng);
    std::string out;
    for (int step = 0; step < 60; ++step) {
        int changes = step % 7 == 0 ? 400 : static_cast<int>(rng() % 12);
        for (int k = 0; k < changes; ++k) {
            Cell& c = s.cells[rng() % s.cells.size()];
            c.ch = static_cast<uint8_t>(rng() % 256);
            if (rng() % 2) c.attr = static_cast<uint8_t>(rng() % 256);
        }
        Frame f = frameOf(s, step % 3 == 0, step % 10 < 5);
        if (step % 4 == 0) {
            f.pointerRow = static_cast<int>(rng() % kRows);
            f.pointerCol = static_cast<int>(rng() % kCols);
        }
        f.cursorRow = static_cast<int>(rng() % kRows);
        f.cursorCol = static_cast<int>(rng() % kCols);
        out.clear();
        r.render(f, out);
        vt.feed(out);
        expectShows(vt, f, mode);
        EXPECT_EQ(vt.cursorVisible(), f.cursorVisible);
        if (f.cursorVisible) {
            EXPECT_EQ(vt.row(), f.cursorRow);
            EXPECT_EQ(vt.col(), f.cursorCol);
        }
        if (HasFailure()) FAIL() << "at step " << step;
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, RenderModes,
                         ::testing::Values(ColorMode::Direct, ColorMode::Xterm256,
                                           ColorMode::Ansi16),
                         [](const auto& i) {
                             return i.param == ColorMode::Direct     ? "Direct"
                                    : i.param == ColorMode::Xterm256 ? "Xterm256"
                                                                     : "Ansi16";
                         });

// One changed cell costs a move, at most one colour change and the glyph,
// whatever the rest of the screen holds; an unchanged frame costs nothing.
TEST(Render, OneCellChangeIsSmallWhateverTheContent) {
    for (ColorMode mode : {ColorMode::Direct, ColorMode::Xterm256, ColorMode::Ansi16}) {
        std::mt19937 rng(7);
        size_t most = 0, fewest = SIZE_MAX, full = 0;
        for (int trial = 0; trial < 20; ++trial) {
            TermRenderer r(mode, Charset::Utf8);
            Screen s = trial % 2 ? randomScreen(rng) : filled(' ', 0x1F);
            std::string out;
            r.render(frameOf(s), out);
            full = std::max(full, out.size());
            out.clear();
            r.render(frameOf(s), out);
            EXPECT_EQ(out, "") << "an unchanged frame sends nothing";
            Cell& c = s.at(static_cast<int>(rng() % kRows), static_cast<int>(rng() % kCols));
            c.ch = static_cast<uint8_t>('A' + trial);
            c.attr = static_cast<uint8_t>(rng() % 256);
            out.clear();
            r.render(frameOf(s), out);
            most = std::max(most, out.size());
            fewest = std::min(fewest, out.size());
        }
        // Move (at most 8 bytes) + the longest SGR (blink and both colours) + 1 byte of text.
        const size_t sgr = mode == ColorMode::Direct ? 39 : mode == ColorMode::Xterm256 ? 23 : 12;
        const size_t bound = 8 + sgr + 1;
        EXPECT_LE(most, bound) << "mode " << static_cast<int>(mode);
        EXPECT_GE(fewest, 7u);
        EXPECT_GT(full, 2000u);
    }
}

TEST(Render, ClockTickSendsOnlyTheDigits) {
    TermRenderer r(ColorMode::Xterm256, Charset::Utf8);
    Screen s = filled(' ', 0x7F);
    auto put = [&](const char* t) {
        for (int i = 0; t[i]; ++i) s.at(0, 70 + i) = Cell{static_cast<uint8_t>(t[i]), 0x1F};
    };
    put("10:00:00");
    std::string out;
    r.render(frameOf(s), out);
    put("10:00:01");
    out.clear();
    r.render(frameOf(s), out);
    EXPECT_EQ(out, "\x1b[1;78H\x1b[48;5;19m1") << "the move, the clock's background, the digit";
    put("10:00:02");
    out.clear();
    r.render(frameOf(s), out);
    EXPECT_EQ(out, "\b2") << "colours already right; one step back from the last digit";
    put("10:00:59");
    out.clear();
    r.render(frameOf(s), out);
    EXPECT_EQ(out, "\b\b59");
}

TEST(Render, GlyphsAreUnicodeOrNearestAscii) {
    Screen s = filled(' ', 0x07);
    const uint8_t codes[] = {240, 8, 16, 17, 24, 25, 30, 31, 176, 219, 220, 223, 1, 127, 164};
    for (size_t i = 0; i < std::size(codes); ++i) s.at(0, static_cast<int>(i)).ch = codes[i];
    std::string utf8, ascii;
    TermRenderer(ColorMode::Ansi16, Charset::Utf8).render(frameOf(s), utf8);
    TermRenderer(ColorMode::Ansi16, Charset::Ascii).render(frameOf(s), ascii);
    EXPECT_NE(utf8.find("≡◘►◄↑↓▲▼░█▄▀☺⌂ñ"), std::string::npos);
    EXPECT_NE(ascii.find("=#><^v^v.#_~@^n"), std::string::npos);
    for (unsigned char ch : ascii) EXPECT_LT(ch, 0x80);
}

TEST(Render, AsciiFallbackCoversEveryCode) {
    for (int i = 0; i < 256; ++i) {
        char c = asciiFallback(static_cast<uint8_t>(i));
        EXPECT_GE(c, 0x20) << i;
        EXPECT_LT(c, 0x7f) << i;
        if (i >= 32 && i < 127) {
            EXPECT_EQ(c, static_cast<char>(i));
        }
    }
    EXPECT_EQ(asciiFallback(196), '-');  // ─
    EXPECT_EQ(asciiFallback(186), '|');  // ║
    EXPECT_EQ(asciiFallback(201), '+');  // ╔
    EXPECT_EQ(asciiFallback(165), 'N');  // Ñ
}

TEST(Render, BlinkModeSwitchRedrawsOnlyBit7Cells) {
    TermRenderer r(ColorMode::Ansi16, Charset::Utf8);
    Screen s = filled('x', 0x07);
    s.at(5, 5).attr = 0x9E;  // yellow on blue, bit 7
    std::string out;
    r.render(frameOf(s, false, true), out);
    EXPECT_NE(out.find("5;"), std::string::npos) << "blinking text";
    out.clear();
    r.render(frameOf(s, false, false), out);
    // Bright blue background instead of blinking, and just that cell.
    EXPECT_EQ(out, "\x1b[6;6H\x1b[93;104mx");
}

TEST(Render, NoticeWhenSmallThenFullRedraw) {
    TermRenderer r(ColorMode::Xterm256, Charset::Utf8);
    Screen s = filled('a', 0x07);
    std::string out;
    r.render(frameOf(s), out);
    out.clear();
    r.notice(out, 79, 24);
    EXPECT_NE(out.find("demasiado pequeña"), std::string::npos);
    EXPECT_NE(out.find("(79 x 24)"), std::string::npos);
    VtModel small(79, 24);
    small.feed(out);
    out.clear();
    r.render(frameOf(s), out);
    VtModel vt;
    vt.feed(out);
    expectShows(vt, frameOf(s), ColorMode::Xterm256);
}

TEST(Render, PointerCellInverted) {
    TermRenderer r(ColorMode::Ansi16, Charset::Utf8);
    Screen s = filled(' ', 0x1F);
    Frame f = frameOf(s);
    std::string out;
    r.render(f, out);
    f.pointerRow = 12;
    f.pointerCol = 40;
    out.clear();
    r.render(f, out);
    // (0x1F & 0x77) ^ 0x77 = 0x60: black on brown (ANSI yellow); a blank
    // needs only its background.
    EXPECT_EQ(out, "\x1b[13;41H\x1b[43m ");
}

// The pointer cell's colours always differ from the cell's own, and its
// character never vanishes in fore- and background alike.
TEST(Render, PointerCellKeepsItsCharacterReadable) {
    const struct {
        uint8_t attr, shown;
    } cases[] = {
        {0x1F, 0x60},  // W+/B: the driver's inversion, N/GR
        {0x7F, 0x0F},  // W+/W would be N/N: W+/N
        {0x70, 0x07},  // N/W: W/N
        {0x00, 0x78},  // N/N would be W/W: N+/W
        {0x66, 0x1E},  // GR/GR would be B/B: GR+/B
        {0xCE, 0x31},  // GR+/R* (blinking): B/BG
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pointerAttr(c.attr), c.shown) << std::hex << int(c.attr);
        for (int a = 0; a < 256; ++a) {
            const uint8_t p = pointerAttr(static_cast<uint8_t>(a));
            ASSERT_NE(p & 0x0F, (p >> 4) & 0x0F) << a;
            ASSERT_NE(p & 0x7F, a & 0x7F) << a;
        }
    }
}

}  // namespace
}  // namespace dorvan
