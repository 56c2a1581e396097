#include "screen/calcface.hpp"

#include "../support/headless_fixture.hpp"

namespace dorvan {
namespace {

using CalcFaceTest = HeadlessTest;

struct Label {
    int row;  // below the face's top
    int col;  // right of the face's left edge
    const char* text;
};

// Every button and the arrows of the movement legend, in "W+/N".
constexpr Label kFace[] = {
    {4, 4, " C "},   {4, 10, "Im+"},           {4, 16, "Om-"},           {4, 22, "Mrc"},
    {6, 4, " 7 "},   {6, 10, " 8 "},           {6, 16, " 9 "},           {6, 22, " / "},
    {8, 4, " 4 "},   {8, 10, " 5 "},           {8, 16, " 6 "},           {8, 22, " * "},
    {10, 4, " 1 "},  {10, 10, " 2 "},          {10, 16, " 3 "},          {10, 22, " - "},
    {12, 4, " 0 "},  {12, 10, " . "},          {12, 16, "\x11\xC4\xD9"}, {12, 22, " + "},
    {14, 16, " % "}, {14, 22, " S "},          {16, 16, "Qrt"},          {16, 22, "Esc"},
    {14, 8, "\x18"}, {15, 5, "\x11-   -\x10"}, {16, 8, "\x19"},
};

TEST_F(CalcFaceTest, FaceStandsAtItsOffsets) {
    SETCOLOR("GR/B");
    const int r = 3, c = -20, L = 49 + c;
    CREAVENTAN(r, c);
    const Screen& s = Console::get().screen;
    for (const Label& k : kFace) {
        SCOPED_TRACE(k.text);
        const int len = static_cast<int>(std::string_view(k.text).size());
        EXPECT_EQ(textAt(s, r + k.row, L + k.col, len), k.text);
        for (int i = 0; i < len; ++i) EXPECT_EQ(s.at(r + k.row, L + k.col + i).attr, 0x0F);
    }
    // Raised outer window with its title, sunken display well.
    EXPECT_EQ(textAt(s, r, L + 9, 13), " Calculadora ");
    EXPECT_EQ(s.at(r, L).ch, 218);
    EXPECT_EQ(s.at(r + 18, L + 30).ch, 217);
    EXPECT_EQ(s.at(r + 1, L + 1).attr, 0x70);   // well's top-left edge in black
    EXPECT_EQ(s.at(r + 3, L + 29).attr, 0x7F);  // its bottom-right edge in white
    EXPECT_EQ(CURRENTATTR(), 0x0F);
}

TEST_F(CalcFaceTest, FlatLooksShadowTheFirstRowOfKeys) {
    for (int look : {2, 3}) {
        SCOPED_TRACE(look);
        start();
        SETLOOK(look);
        CREAVENTAN(0, -10);
        const Screen& s = Console::get().screen;
        EXPECT_EQ(textAt(s, 4, 43, 3), " C ");
        for (int col = 42; col <= 70; ++col) EXPECT_EQ(s.at(4, col).attr, 0x07) << col;
        // The display well's shadow also falls on the face's right border and beyond.
        for (int row : {2, 3}) {
            EXPECT_EQ(s.at(row, 69).attr, 0x07) << row;
            EXPECT_EQ(s.at(row, 70).attr, 0x07) << row;
        }
        EXPECT_EQ(s.at(1, 69).attr, 0x7F);
        EXPECT_EQ(s.at(5, 43).attr, 0x70 | 0x0F);  // a row without keys keeps the face colour
    }
}

TEST_F(CalcFaceTest, FlashShowsTheKeyPressedAndPutsItBack) {
    CREAVENTAN(0, 0);
    bool checked = false;
    hd->after(0.05).check([&](const Frame& f) {
        checked = true;
        EXPECT_EQ(textAt(f, 8, 71, 3), " * ");
        EXPECT_EQ(f.screen->at(8, 72).attr, 0x78);  // dark grey on white
    });
    PULSADA(8, 22, " * ");
    EXPECT_TRUE(checked);
    EXPECT_EQ(Console::get().screen.at(8, 72).attr, 0x0F);
    EXPECT_EQ(CURRENTATTR(), 0x0F);

    const double t0 = hd->now();
    PULSADA(4, 4, " C ");
    EXPECT_NEAR(hd->now() - t0, 0.1, 1e-9);
}

}  // namespace
}  // namespace dorvan
