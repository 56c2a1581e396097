#include "controls/msgbox.hpp"

#include "../support/headless_fixture.hpp"
#include "controls/buttonbar.hpp"

namespace dorvan {
namespace {

const std::string kQuestion = "\xA8 Quiere Salir del Programa ?";  // 29 characters
const std::vector<std::string> kNoYes = {" ^No ", " ^S\xA1 "};

class MsgBoxTest : public PatternTest {};

TEST_F(MsgBoxTest, ExitQuestionGeometry) {
    bool seen = false;
    hd->check([&](const Frame& f) {
        const Screen& s = *f.screen;
        EXPECT_EQ(chAt(s, 8, 23), 218);
        EXPECT_EQ(chAt(s, 8, 57), 191);
        EXPECT_EQ(chAt(s, 15, 23), 192);
        EXPECT_EQ(chAt(s, 15, 57), 217);
        EXPECT_TRUE(untouched(s, 7, 23));
        EXPECT_TRUE(untouched(s, 8, 22));
        EXPECT_TRUE(untouched(s, 16, 57));
        EXPECT_EQ(textAt(s, 10, 25, 32), PADC(kQuestion, 32));
        for (int c = 25; c <= 56; ++c) EXPECT_EQ(attrAt(s, 10, c), A_WW) << c;
        EXPECT_EQ(textAt(s, 13, 34, 4), " No ");
        EXPECT_EQ(textAt(s, 13, 43, 4), " S\xA1 ");
        EXPECT_EQ(attrAt(s, 13, 34), A_WN);  // focus on the first button
        EXPECT_EQ(attrAt(s, 13, 43), A_WW);
        EXPECT_EQ(chAt(s, 12, 43), 205);  // upper edge of the buttons
        EXPECT_EQ(chAt(s, 14, 34), 204);  // lower edge
        seen = true;
    });
    hd->key('s');
    EXPECT_EQ(MSGYESNO(kQuestion, kNoYes, kAccolor), 2);
    EXPECT_TRUE(seen);
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c) ASSERT_TRUE(untouched(live(), r, c)) << r << "," << c;
}

TEST_F(MsgBoxTest, EmptyMiddleLine) {
    // "uno;;dos": three lines, eight columns wide, 9 rows from frame to frame.
    bool seen = false;
    hd->check([&](const Frame& f) {
        const Screen& s = *f.screen;
        EXPECT_EQ(chAt(s, 7, 36), 218);
        EXPECT_EQ(chAt(s, 16, 36), 192);
        EXPECT_EQ(chAt(s, 16, 44), 217);
        EXPECT_EQ(textAt(s, 9, 38, 6), PADC("uno", 6));
        EXPECT_EQ(textAt(s, 10, 38, 6), "      ");
        EXPECT_EQ(textAt(s, 11, 38, 6), PADC("dos", 6));
        seen = true;
    });
    hd->key(K_ESC);
    EXPECT_EQ(MSGALERT("uno;;dos"), 0);
    EXPECT_TRUE(seen);
}

TEST_F(MsgBoxTest, TrailingSemicolonGivesAnEmptyLastLine) {
    bool seen = false;
    hd->check([&](const Frame& f) {
        EXPECT_EQ(chAt(*f.screen, 8, 36), 218);  // 2 lines: rows 8 to 16
        EXPECT_EQ(chAt(*f.screen, 16, 36), 192);
        seen = true;
    });
    hd->key(K_ESC);
    MSGALERT("uno;");
    EXPECT_TRUE(seen);
}

// 34 characters: the picture boxes are 44 wide from column 18, rows 8 to
// 15, middle row 11; the picture stands from column 20, the text from 27.
const std::string kNotice = "Curso de Clipper 5.2 en castellano";

TEST_F(MsgBoxTest, DefaultInfoBoxCentresOneButton) {
    bool seen = false;
    hd->check([&](const Frame& f) {
        const Screen& s = *f.screen;
        EXPECT_EQ(chAt(s, 8, 18), 218);
        EXPECT_EQ(chAt(s, 15, 62), 217);
        EXPECT_EQ(textAt(s, 8, 33, 15), "  INFORMACION  ");
        EXPECT_EQ(attrAt(s, 8, 33), A_WR);
        EXPECT_EQ(textAt(s, 10, 27, 35), PADC(kNotice, 35));
        // The single button centred: int(18 + 44 / 2 - 7 / 2) + 1.
        EXPECT_EQ(textAt(s, 13, 37, 6), " O.K. ");
        EXPECT_EQ(attrAt(s, 13, 37), A_WN);
        // The letter i, white on blue.
        const int rows[5][5] = {{32, 32, 32, 32, 32},
                                {32, 32, 223, 32, 32},
                                {32, 223, 219, 32, 32},
                                {32, 220, 219, 220, 32},
                                {32, 32, 32, 32, 32}};
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 5; ++c) {
                EXPECT_EQ(chAt(s, 9 + r, 20 + c), rows[r][c]) << r << "," << c;
                EXPECT_EQ(attrAt(s, 9 + r, 20 + c), A_WB) << r << "," << c;
            }
        seen = true;
    });
    hd->key('O');
    EXPECT_EQ(MSGINFO(kNotice, std::nullopt, kAccolor), 1);
    EXPECT_TRUE(seen);
}

TEST_F(MsgBoxTest, QuestionPicture) {
    bool seen = false;
    hd->check([&](const Frame& f) {
        const Screen& s = *f.screen;
        EXPECT_EQ(textAt(s, 8, 35, 12), "  ATENCION  ");
        const int rows[4][5] = {{220, 223, 223, 223, 220},
                                {32, 32, 32, 220, 223},
                                {32, 32, 219, 32, 32},
                                {32, 32, 220, 32, 32}};
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 5; ++c) {
                EXPECT_EQ(chAt(s, 10 + r, 20 + c), rows[r][c]) << r << "," << c;
                EXPECT_EQ(attrAt(s, 10 + r, 20 + c), A_WG) << r << "," << c;
            }
        EXPECT_NE(attrAt(s, 9, 20), A_WG);
        seen = true;
    });
    hd->key(K_ESC);
    MSGQUESTIO(kNotice);
    EXPECT_TRUE(seen);
}

TEST_F(MsgBoxTest, StopSignOnVGAAndTextOtherwise) {
    for (bool vga : {true, false}) {
        start({.vga = vga}, 2);  // the look does not matter
        bool seen = false;
        hd->check([&](const Frame& f) {
            const Screen& s = *f.screen;
            EXPECT_EQ(textAt(s, 8, 35, 11), "  S T O P  ");
            if (vga) {
                EXPECT_EQ(textAt(s, 9, 20, 4), "\xD0\xDC\xDC\xD1");
                EXPECT_EQ(attrAt(s, 9, 20), A_RW);
                EXPECT_EQ(textAt(s, 10, 20, 4), "STOP");
                EXPECT_EQ(attrAt(s, 10, 20), A_WR);
                EXPECT_EQ(textAt(s, 11, 20, 4), "\xD2\xDF\xDF\xD3");
                EXPECT_EQ(attrAt(s, 11, 23), A_RW);
            } else {
                EXPECT_EQ(textAt(s, 10, 20, 6), " STOP ");
                EXPECT_EQ(attrAt(s, 10, 20), A_WR);
                EXPECT_EQ(textAt(s, 9, 20, 4), "    ");
                EXPECT_EQ(textAt(s, 11, 20, 4), "    ");
            }
            seen = true;
        });
        hd->key(K_ESC);
        EXPECT_EQ(MSGSTOP(kNotice), 0);
        EXPECT_TRUE(seen) << vga;
    }
}

TEST_F(MsgBoxTest, EscReturnsZeroFromEveryBoxAndResetsTheFocus) {
    using Box = int (*)(const std::string&, const std::optional<std::vector<std::string>>&,
                        const std::optional<Palette>&, const Block&);
    for (Box box : {Box{MSGALERT}, Box{MSGINFO}, Box{MSGQUESTIO}, Box{MSGSTOP}, Box{MSGYESNO}}) {
        ButtonBarState::get().nLastButton = 2;
        hd->key(K_ESC);
        EXPECT_EQ(box("Texto", std::nullopt, std::nullopt, {}), 0);
        EXPECT_EQ(ButtonBarState::get().nLastButton, 0);
    }
}

TEST_F(MsgBoxTest, YesNoDefaultsAndSharedFocus) {
    // The last bar was left on button 2: the box opens on " ^No ".
    ButtonBarState::get().nLastButton = 2;
    bool seen = false;
    hd->check([&](const Frame& f) {
        // "Seguro": a box 11 wide at column 34, the buttons on row 13.
        EXPECT_EQ(textAt(*f.screen, 13, 33, 4), " S\xA1 ");
        EXPECT_EQ(textAt(*f.screen, 13, 42, 4), " No ");
        seen = true;
    });
    hd->key(K_ENTER);
    EXPECT_EQ(MSGYESNO("Seguro"), 2);
    EXPECT_TRUE(seen);
    hd->key(K_LEFT).key(K_ENTER);
    EXPECT_EQ(MSGYESNO("Seguro"), 1);
}

TEST_F(MsgBoxTest, ButtonColumnsNeverOverlap) {
    EXPECT_EQ(msgButtonColumns(kNoYes, 23, 34, false), (std::vector<int>{34, 43}));
    const std::vector<std::vector<std::string>> sets = {
        {" ^Si ", " ^No ", " ^Cancelar "},
        {" ^Aceptar ", " ^No ", " ^X ", " ^Reintentar "},
        {" ^1 ", " ^2 ", " ^3 "},
    };
    for (bool lPicture : {false, true}) {
        for (const auto& labels : sets) {
            const std::vector<int> cols = msgButtonColumns(labels, 10, 60, lPicture);
            ASSERT_EQ(cols.size(), labels.size());
            // Each button reaches from its left edge (col - 1) to its right
            // edge or shadow (col + visible length); the next starts after.
            for (size_t i = 0; i + 1 < cols.size(); ++i) {
                if (!lPicture && i == 0) continue;  // the second of two follows its own rule
                const int nLen = static_cast<int>(labels[i].size()) - 1;
                EXPECT_GT(cols[i + 1] - 1, cols[i] + nLen) << labels[i];
            }
        }
    }
    // Picture boxes place the first of several buttons by their own rule.
    EXPECT_EQ(msgButtonColumns(kNoYes, 20, 39, true)[0], 33);
}

TEST_F(MsgBoxTest, ThreeButtonAlertActivatesTheThird) {
    bool seen = false;
    const std::vector<std::string> labels = {" ^Si ", " ^No ", " ^Cancelar "};
    hd->check([&](const Frame& f) {
        // "Texto" gives a box 10 wide at column 35; the buttons are row 13.
        const std::vector<int> cols = msgButtonColumns(labels, 35, 10, false);
        EXPECT_EQ(textAt(*f.screen, 13, cols[2], 10), " Cancelar ");
        EXPECT_EQ(textAt(*f.screen, 13, cols[1], 4), " No ");
        seen = true;
    });
    hd->key('c');
    EXPECT_EQ(MSGALERT("Texto", labels), 3);
    EXPECT_TRUE(seen);
}

}  // namespace
}  // namespace dorvan
