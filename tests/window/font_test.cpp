#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "runtime/display/window_font.hpp"

namespace dorvan {
namespace {

std::string le32(uint32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[i] = static_cast<char>(v >> (8 * i));
    return s;
}

// A glyph whose every scan line is its index, so it can be told apart.
std::string glyphs(int n) {
    std::string s;
    for (int g = 0; g < n; ++g) s += std::string(16, static_cast<char>(g + 1));
    return s;
}

// PSF1 with 256 glyphs; glyph 0 is "─", glyph 1 is "A" and "Α" (Greek), glyph 2 "☺".
std::string psf1() {
    std::string d = "\x36\x04\x02\x10";
    d += glyphs(256);
    auto u16 = [](uint16_t v) {
        return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
    };
    d += u16(0x2500) + u16(0xFFFF);
    d += u16(0x0041) + u16(0x0391) + u16(0xFFFE) + u16(0x0042) + u16(0x0301) + u16(0xFFFF);
    d += u16(0x263A) + u16(0xFFFF);
    for (int g = 3; g < 256; ++g) d += u16(0xFFFF);
    return d;
}

// PSF2 with 4 glyphs and a UTF-8 table: glyph 3 is "ñ".
std::string psf2(uint32_t height = 16, uint32_t width = 8, bool table = true) {
    std::string d = le32(0x864AB572) + le32(0) + le32(32) + le32(table ? 1 : 0) + le32(4) +
                    le32(height * ((width + 7) / 8)) + le32(height) + le32(width);
    d += glyphs(4);
    if (table) d += "\xFF\xFF\xFF\xC3\xB1\xFF";
    return d;
}

TEST(Font, Psf1ThroughItsUnicodeTable) {
    VgaFont f;
    std::string err;
    ASSERT_TRUE(parsePsfFont(psf1(), f, err)) << err;
    struct Case {
        int code;
        int glyph;  // 0: blank
    } cases[] = {{196, 1}, {65, 2}, {1, 3}, {66, 0}, {224, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(f.glyph[c.code][7], c.glyph) << c.code;  // "B" only starts a sequence
}

TEST(Font, Psf2ThroughItsUnicodeTableAndInOrderWithout) {
    VgaFont f;
    std::string err;
    ASSERT_TRUE(parsePsfFont(psf2(), f, err)) << err;
    EXPECT_EQ(f.glyph[164][0], 4);  // ñ
    EXPECT_EQ(f.glyph[2][0], 0);
    ASSERT_TRUE(parsePsfFont(psf2(16, 8, false), f, err)) << err;
    EXPECT_EQ(f.glyph[2][0], 3);
    EXPECT_EQ(f.glyph[4][0], 0);
}

TEST(Font, RefusesWhatItCannotDraw) {
    VgaFont f;
    struct Case {
        std::string data;
        const char* error;
    } cases[] = {
        {"hello", "no es una fuente PSF"},
        {psf2(14), "los caracteres de la fuente no son de 8 x 16"},
        {psf2(16, 9), "los caracteres de la fuente no son de 8 x 16"},
        {psf2().substr(0, 60), "el fichero de la fuente está cortado"},
        {psf1().substr(0, 4 + 255 * 16), "el fichero de la fuente está cortado"},
    };
    for (const auto& c : cases) {
        std::string err;
        EXPECT_FALSE(parsePsfFont(c.data, f, err));
        EXPECT_EQ(err, c.error);
    }
}

TEST(Font, ReadsGzipAndPlainFiles) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("dorvan-font-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string plain = (dir / "f.psf").string(), packed = (dir / "f.psf.gz").string();
    const std::string data = psf2();
    if (std::FILE* out = std::fopen(plain.c_str(), "wb")) {
        std::fwrite(data.data(), 1, data.size(), out);
        std::fclose(out);
    }
    gzFile gz = gzopen(packed.c_str(), "wb");
    ASSERT_NE(gz, nullptr);
    gzwrite(gz, data.data(), static_cast<unsigned>(data.size()));
    gzclose(gz);
    for (const std::string& path : {plain, packed}) {
        VgaFont f;
        std::string err;
        ASSERT_TRUE(loadPsfFont(path, f, err)) << err;
        EXPECT_EQ(f.glyph[164][0], 4) << path;
    }
    VgaFont f;
    std::string err;
    EXPECT_FALSE(loadPsfFont((dir / "missing.psf.gz").string(), f, err));
    EXPECT_NE(err.find("missing.psf.gz"), std::string::npos);
    std::filesystem::remove_all(dir);
}

// The installed VGA font: every code page 437 glyph is there.
TEST(Font, TheConsoleFontHasEveryGlyph) {
    VgaFont f;
    std::string err;
    ASSERT_TRUE(loadPsfFont(kDefaultFontPath, f, err)) << err;
    auto lit = [&](int code) {
        int n = 0;
        for (uint8_t b : f.glyph[code]) n += __builtin_popcount(b);
        return n;
    };
    for (int code = 1; code < 256; ++code) {
        if (code == 32 || code == 255) continue;
        EXPECT_GT(lit(code), 0) << code;
    }
    EXPECT_EQ(lit(32), 0);
    EXPECT_EQ(lit(0), 0);
    EXPECT_EQ(lit(219), 8 * 16);              // full block
    EXPECT_EQ(f.glyph[196][7] & 0x81, 0x81);  // "─" reaches both edges
}

}  // namespace
}  // namespace dorvan
