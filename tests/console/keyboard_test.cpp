#include <gtest/gtest.h>

#include "../support/headless_fixture.hpp"
#include "runtime/console/console.hpp"

namespace dorvan {
namespace {

class Keyboard : public HeadlessTest {};

TEST_F(Keyboard, InkeyWaitsForTheGivenTimeOrForEver) {
    hd->after(2.0).key('a').after(5.0).key('b');
    EXPECT_EQ(INKEY(), 0);
    EXPECT_EQ(INKEY(1.0), 0);
    EXPECT_DOUBLE_EQ(hd->now(), 1.0);
    EXPECT_EQ(INKEY(5.0), 'a');
    EXPECT_DOUBLE_EQ(hd->now(), 2.0);
    EXPECT_EQ(INKEY(0), 'b');
    EXPECT_DOUBLE_EQ(hd->now(), 7.0);
    EXPECT_EQ(LASTKEY(), 'b');
    EXPECT_THROW(INKEY(0), ScriptEnd);
}

TEST_F(Keyboard, KeyboardEmptiesTheTypeAheadFirst) {
    KEYBOARDPUT('x');
    KEYBOARD("\rA");
    EXPECT_EQ(INKEY(), 13);
    EXPECT_EQ(INKEY(), 'A');
    EXPECT_EQ(INKEY(), 0);
}

TEST_F(Keyboard, ToneTicksBecomeSeconds) {
    TONE(125, 2);
    ASSERT_EQ(hd->tones().size(), 1u);
    EXPECT_DOUBLE_EQ(hd->tones()[0].first, 125);
    EXPECT_NEAR(hd->tones()[0].second, 2 / 18.2, 1e-9);
}

TEST_F(Keyboard, DatesAndTimeFollowTheClockAndFormat) {
    hd->setTime({2026, 12, 22, 23, 59, 59});
    EXPECT_EQ(TIME(), "23:59:59");
    SET(SET_DATEFORMAT, "dd-mm-yy");
    EXPECT_EQ(DTOC(DATE()), "22-12-26");
    INKEY(1.0);
    EXPECT_EQ(TIME(), "00:00:00");
    EXPECT_EQ(DTOC(DATE()), "23-12-26");
    EXPECT_EQ(DOW(DMYDATE(22, 12, 2026)), 3);  // a Tuesday
    EXPECT_EQ(DOW(DMYDATE(1, 1, 100)), 6);     // a Friday, proleptic
    EXPECT_EQ(CTOD("31-01-96"), DMYDATE(31, 1, 1996));
    EXPECT_TRUE(CTOD("30-02-96").empty());
    SET(SET_CENTURY, "ON");
    EXPECT_EQ(DTOC(DMYDATE(5, 3, 2000)), "05-03-2000");
    EXPECT_EQ(YEAR(DMYDATE(29, 2, 2000)), 2000);
    EXPECT_TRUE(DMYDATE(29, 2, 1900).empty());
}

TEST_F(Keyboard, AlertReturnsTheChoiceAndLeavesTheScreen) {
    DEVPOS(12, 30);
    DEVOUT("under");
    std::string before = SAVESCREEN();
    hd->check([this](const Frame& f) {
        // Two lines, the second empty, then the choices.
        bool found = false;
        for (int r = 0; r < 25 && !found; ++r)
            found = rowText(*f.screen, r, 0, 80).find("NO EXISTE") != std::string::npos;
        EXPECT_TRUE(found);
    });
    hd->key(K_RIGHT).key(K_ENTER);
    EXPECT_EQ(ALERT("Texto;; NO EXISTE", {"Si", "No"}), 2);
    EXPECT_EQ(SAVESCREEN(), before);
    hd->key(K_ESC);
    EXPECT_EQ(ALERT("x"), 0);
    hd->key('n');
    EXPECT_EQ(ALERT("x", {"Si", "No"}), 2);
}

TEST_F(Keyboard, FailureReportQuitEndsWithCodeOneAndAReport) {
    CallFrame outer("HLPMANAGER");
    ErrorInfo e;
    e.subsystem = "DBFNTX";
    e.subCode = 1001;
    e.description = "Open error";
    e.operation = "HELPCLIP.DBF";
    e.osCode = 2;
    e.canRetry = true;
    hd->key(K_RIGHT).key(K_ENTER);
    EXPECT_EQ(RAISEERROR(e), ErrorChoice::Retry);
    hd->key(K_ENTER);
    try {
        RAISEERROR(e);
        FAIL() << "Quit must end the program";
    } catch (const ProgramExit& x) {
        EXPECT_EQ(x.code, 1);
    }
    EXPECT_EQ(Console::get().exitReport,
              "Error DBFNTX/1001  Open error: HELPCLIP.DBF (DOS Error 2)\n"
              "Called from HLPMANAGER(0)\n");
}

}  // namespace
}  // namespace dorvan
