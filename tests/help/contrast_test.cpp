// The reading palette: every text of the screens at 4.5:1 or more in every
// colour mode and in the window; without it, the colours as they were.
#include "runtime/display/contrast.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "help_fixture.hpp"

namespace dorvan {
namespace {

// The contrast a text cell is shown with: the exact colours (direct colour,
// the palette set in 16 colours, the window) and the xterm's 256.
double shown(uint8_t attr, bool blink, bool contrast, bool cube) {
    const uint8_t a = contrast ? readableAttr(attr, blink) : attr;
    const Look l = lookOf(a, blink);
    Rgb fg = shownPalette(contrast)[l.fg], bg = shownPalette(contrast)[l.bg];
    if (cube) {
        fg = xtermRgb(nearestXterm256(fg));
        bg = xtermRgb(nearestXterm256(bg));
    }
    return contrastRatio(fg, bg);
}

TEST(Contrast, RatiosAsWcagGivesThem) {
    EXPECT_NEAR(contrastRatio({0, 0, 0}, {255, 255, 255}), 21.0, 1e-9);
    EXPECT_NEAR(contrastRatio({255, 255, 255}, {0xAA, 0xAA, 0xAA}), 2.32, 0.01);
    EXPECT_NEAR(contrastRatio({0xFF, 0xFF, 0x55}, {0xAA, 0xAA, 0xAA}), 2.18, 0.01);
    EXPECT_EQ(xtermRgb(188).r, 0xD7);
    EXPECT_EQ(xtermRgb(232).r, 8);
    EXPECT_EQ(xtermRgb(21).b, 0xFF);
}

TEST(Contrast, WithoutTheOptionTheColoursAreTheVgaOnes) {
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(shownPalette(false)[i].r, kVgaRgb[i].r);
        EXPECT_EQ(shownPalette(false)[i].g, kVgaRgb[i].g);
        EXPECT_EQ(shownPalette(false)[i].b, kVgaRgb[i].b);
    }
}

class ReadingPalette : public Help {
protected:
    // Every text cell's attribute in the frames the program waited on, by
    // the screen they belong to.
    std::function<void(const Frame&)> collect(const char* screen) {
        return [this, screen](const Frame& f) {
            for (const Cell& c : f.screen->cells)
                if (isTextGlyph(c.ch)) used[screen].insert(c.attr);
        };
    }
    std::map<std::string, std::set<uint8_t>> used;
};

TEST_F(ReadingPalette, EveryTextOfTheCourseReadsInEveryColourMode) {
    std::vector<std::string> lines = {"^1 uno ^Z ^2 dos ^Z ^3 tres ^Z", "^4 cuatro ^Z ^5 cinco ^Z",
                                      "^6 seis ^Z ^7 siete ^Z ^8 ocho ^Z ^9 nueve ^Z", "texto"};
    makeTable({{"Uno", lines, "Dos"}, {"Dos", {"dos"}, ""}});
    hd->check(collect("index"));
    hd->key(K_ENTER).check(collect("viewer"));
    hd->key(K_RIGHT).check(collect("viewer's bar"));  // and its message line
    hd->key('A').check(collect("related topics")).key(K_ESC);
    hd->key(K_ENTER).key(K_F1).check(collect("key list")).key('x');
    hd->key(K_RIGHT).key('B').check(collect("search window"));
    hd->text("nada").key(K_ENTER).check(collect("search alert")).key(K_ENTER);
    hd->key(K_ESC);
    HLPMANAGER("CURSO");
    // The attributes the other screens write (menus, message boxes, tables,
    // utilities), as their colour strings say.
    for (const char* colours :
         {"W+/W", "N/W", "W+/N", "W+/B", "W+/R", "W+/G", "GR+/R", "W/N", "W+/RB", "W+/BG", "N/W+",
          "N/G", "GR+/W", "BG+/N", "B/W", "R/W", "W+*/W", "N/W*"})
        used["other screens' colours"].insert(static_cast<uint8_t>(COLORATTR(colours)));
    size_t attrs = 0;
    for (const auto& [screen, set] : used) attrs += set.size();
    ASSERT_GT(attrs, 10u);
    double overallBefore = 21;
    for (const auto& [screen, set] : used) {
        ASSERT_FALSE(set.empty()) << screen;
        double lowestBefore = 21, lowestAfter = 21;
        int lowestAttr = 0;
        for (uint8_t a : set)
            for (bool blink : {true, false})
                for (bool cube : {false, true}) {
                    // As drawn: blinking on, as the program runs but in the colour tables.
                    if (blink && shown(a, blink, false, cube) < lowestBefore) {
                        lowestBefore = shown(a, blink, false, cube);
                        lowestAttr = a;
                    }
                    const double c = shown(a, blink, true, cube);
                    lowestAfter = std::min(lowestAfter, c);
                    EXPECT_GE(c, kReadableContrast) << screen << ": " << std::hex << int(a)
                                                    << " blink " << blink << " cube " << cube;
                }
        overallBefore = std::min(overallBefore, lowestBefore);
        std::printf(
            "lowest contrast, %s: %.2f:1 as drawn (attribute %02X), %.2f:1 with the reading "
            "palette\n",
            screen.c_str(), lowestBefore, lowestAttr, lowestAfter);
    }
    EXPECT_LT(overallBefore, 2.4);  // white and yellow on the grey, as the screens are
}

// The texts of the grey panels stay apart from each other.
TEST(Contrast, ThePanelsTextsKeepTheirDifferences) {
    const uint8_t plain = readableAttr(0x7F, true), keyword = readableAttr(0x7E, true),
                  dark = readableAttr(0x70, true);
    EXPECT_NE(plain, keyword);
    EXPECT_NE(plain, dark);
    EXPECT_NE(keyword, dark);
    EXPECT_EQ(readableAttr(0x0F, true), 0x0F);         // what already reads is left alone
    EXPECT_EQ(readableAttr(0xFF, true) & 0xF0, 0xF0);  // the blink bit stays
}

}  // namespace
}  // namespace dorvan
