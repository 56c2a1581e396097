/*
 * Drives the calculator with scripted keys and compares the text, colours and position it draws on
 * the headless screen. Tests queue keys and frame checks on hd first; CALCULAT() then works
 * through them until Esc closes the window. What a check sees is therefore known only after that
 * call returns. The calculator keeps its place and its display from one call to the next, which
 * the reopening test relies on and the burst test undoes with resetCalculator().
 */
#include "utilities/calculator.hpp"

#include <string>
#include <string_view>

#include "harness.hpp"

namespace dorvan {
namespace {

// A number text as the 23-column display shows it: sign, then right-aligned.
std::string display(std::string_view s) {
    // Error messages fill all 23 columns and pass unchanged. Anything shorter is split into sign
    // and digits: "-5." becomes "-", 20 spaces and "5.". The text must not be empty, since s[0] is
    // read, nor longer than 23, since the padding count is unsigned.
    if (s.size() == 23) return std::string(s);
    const bool neg = s[0] == '-';
    if (neg) s.remove_prefix(1);
    return std::string(neg ? "-" : " ") + std::string(22 - s.size(), ' ') + std::string(s);
}

// Twelve digits are as many as the display accepts from the keyboard, so this is the largest whole
// number that can be typed.
const std::string kNines = "999999999999";

// shown is written without padding, which display() adds. indic is two columns: the memory mark,
// then the pending operator.
struct CalcCase {
    std::string keys;
    std::string shown;
    std::string indic;
};

class CalculatorTest : public UtilitiesTest {
protected:
    // Types keys into the open calculator and reads its indicator and
    // display from the screen at the window's top right place.
    std::pair<std::string, std::string> run(const std::string& keys) {
        calcKeys(*hd, keys);
        std::pair<std::string, std::string> seen;
        // This only queues the check; seen is filled while CALCULAT() runs, so it must outlive
        // that call and be read after it.
        hd->check([&](const Frame& f) { seen = {textAt(f, 2, 51, 2), textAt(f, 2, 55, 23)}; });
        hd->key(K_ESC);
        CALCULAT();
        return seen;
    }
};

// Typed numbers keep their form, while results show nine decimals: "2+3" shows "3." and "2+3="
// shows "5.000000000". A chain keeps more precision than the display, so "1/3*3=" gives 1, but
// after "=" the rounded value is carried on: 0.333333333 times 3 is 0.999999999.
TEST_F(CalculatorTest, KeySequencesGiveDisplayAndIndicator) {
    const CalcCase cases[] = {
        {"", "0.", "  "},
        {"2+3=", "5.000000000", "  "},
        {"1/3=", "0.333333333", "  "},
        {"2/3=", "0.666666667", "  "},
        {"1/3*3=", "1.000000000", "  "},
        {"1/3=*3=", "0.999999999", "  "},
        {"-5=", "-5.000000000", "  "},
        {"2+", "2.", " +"},
        {"2+*", "2.", " *"},
        {"2+3", "3.", " +"},
        {"1234567890123456", "123456789012.", "  "},
        {".1234567890123", "0.123456789", "  "},
        {"12.5", "12.5", "  "},
        {".5", "0.5", "  "},
        {".5.", "0.5", "  "},
        {"..5", "0.5", "  "},
        {"05", "05.", "  "},
        {"05+1=", "6.000000000", "  "},
        {"2+3=5", "5.000000000", "  "},
        {"2+3=C5", "5.", "  "},
        {"5/0=", "   DIVISION POR CERO   ", " /"},
        {"5/0=5+S.Q%IM=", "   DIVISION POR CERO   ", " /"},
        {"5/0=5+C", "0.", "  "},
        {"1/0.0=", "   DIVISION POR CERO   ", " /"},
        {"1/0.0=C7", "7.", "  "},
        {kNines + "*9=", "EXCEDIDO RANGO NUMERICO", " *"},
        {kNines + "*" + kNines + "%", "EXCEDIDO RANGO NUMERICO", " *"},
        {"50*10%", "5.000000000", "  "},
        {"50+10%", "10.", " +"},
        {"3SQ", "RAIZ CUADR. N. NEGATIVO", "  "},
        {"4Q", "2.000000000", "  "},
        {"9+4Q=", "11.000000000", "  "},
        {"9+Q", "9.", " +"},
        {"5+S3=", "2.000000000", "  "},
        {"5S", "-5.", "  "},
        {"2+3=S", "-5.000000000", "  "},
        {"7+3C4=", "11.000000000", "  "},
        {"7+C", "7.000000000", "  "},
        {"7+3C=", "0.", " +"},
        {"7+3C*2=", "0.000000000", "  "},
        {"=", "0.", "  "},
        {"5I", "5.", "M "},
        {"5I3", "53.", "M "},
        {"5ICM", "5.000000000", "  "},
        {"5ICMM", "5.000000000", "  "},
        {"5ICMC1+M", "1.", " +"},
        {"8OCM", "-8.000000000", "  "},
        {"5+I", "5.", "M+"},
        {"5+ICCM", "0.000000000", "  "},
        {"2+3I", "5.000000000", "M "},
        {"2+3ICM", "5.000000000", "  "},
        {"4I2+M", "4.000000000", " +"},
        {"4I2+M=", "46.000000000", "  "},
        {kNines + "IIM", "EXCEDIDO RANGO NUMERICO", "  "},
        // Clearing an error keeps the mark only while the memory holds a value.
        {"5I1/0=", "   DIVISION POR CERO   ", "M/"},
        {"5I1/0=C", "0.", "M "},
        {"5I1/0=CM", "5.000000000", "  "},
        {"5+I1/0=C", "0.", "  "},
        {"1/0I", "   DIVISION POR CERO   ", "M/"},
        {"1/0IC", "0.", "  "},
        {"cmiosq", "0.000000000", "M "},
        {"2i3s", "-23.", "M "},
    };
    for (const CalcCase& c : cases) {
        SCOPED_TRACE("keys: " + c.keys);
        start();
        const auto [indic, shown] = run(c.keys);
        EXPECT_EQ(shown, display(c.shown));
        EXPECT_EQ(indic, c.indic);
    }
}

TEST_F(CalculatorTest, MovesToTheLimitsAndReopensWhereItWasLeft) {
    // A filled background makes cells that are not restored show up in the comparison with before.
    fillBackground();
    const Screen before = Console::get().screen;
    calcKeys(*hd, "1/0=");
    // The face covers rows 0 to 18 and columns 49 to 79, so 49 steps left and 6 down reach the
    // limits; the extra presses must have no effect.
    for (int i = 0; i < 60; ++i) hd->key(K_LEFT);
    for (int i = 0; i < 10; ++i) hd->key(K_DOWN);
    // Set by the check itself, since a check that never ran would otherwise pass unnoticed.
    bool checked = false;
    hd->check([&](const Frame& f) {
        checked = true;
        EXPECT_EQ(f.screen->at(6, 0).ch, 218);  // top-left corner of the face
        EXPECT_EQ(f.screen->at(24, 30).ch, 217);
        EXPECT_EQ(textAt(f, 6, 9, 13), " Calculadora ");
        EXPECT_EQ(textAt(f, 8, 2, 2), " /");
        EXPECT_EQ(textAt(f, 8, 6, 23), "   DIVISION POR CERO   ");
        EXPECT_EQ(f.screen->at(6, 31), before.at(6, 31));
        // The top right corner where it opened shows the background again.
        for (int r = 0; r <= 18; ++r)
            for (int c = 49; c <= 79; ++c) ASSERT_EQ(f.screen->at(r, c), before.at(r, c));
    });
    hd->key(K_ESC);
    CALCULAT();
    EXPECT_TRUE(checked);
    EXPECT_EQ(Console::get().screen, before);
    // The offsets count from the opening place: 6 rows down, and 49 columns to the left as a
    // negative number.
    EXPECT_EQ(calcState().nRowOff, 6);
    EXPECT_EQ(calcState().nColOff, -49);

    checked = false;
    // Queued ahead of any key, so it sees what the second call draws from the kept state.
    hd->check([&](const Frame& f) {
        checked = true;
        EXPECT_EQ(textAt(f, 6, 9, 13), " Calculadora ");
        EXPECT_EQ(textAt(f, 8, 6, 23), "   DIVISION POR CERO   ");
    });
    hd->key('C');
    // One step more than the way back needs in each direction, to test the top and right limits.
    for (int i = 0; i < 7; ++i) hd->key(K_UP);
    for (int i = 0; i < 50; ++i) hd->key(K_RIGHT);
    hd->check([&](const Frame& f) {
        EXPECT_EQ(textAt(f, 0, 58, 13), " Calculadora ");
        EXPECT_EQ(textAt(f, 2, 51, 2), "  ");
        EXPECT_EQ(textAt(f, 2, 55, 23), display("0."));
    });
    hd->key(K_ESC);
    CALCULAT();
    EXPECT_TRUE(checked);
    EXPECT_EQ(Console::get().screen, before);
}

TEST_F(CalculatorTest, AcceptedKeysFlashTheirButtonIgnoredOnesDoNot) {
    // After 5 / 0 = the calculator is in the error state: 8 does nothing.
    calcKeys(*hd, "5/0=");
    hd->key('8');
    // 0.05 s falls inside the 0.1 s flash, when an accepted key's button would have attribute
    // 0x78. Button columns are the face's offset plus 49, so the 8 at offset 10 stands at 59.
    hd->after(0.05).check([](const Frame& f) {
        EXPECT_EQ(textAt(f, 6, 59, 3), " 8 ");
        EXPECT_EQ(attrAt(f, 6, 59), 0x0F);
    });
    hd->key('C');
    hd->after(0.05).check([](const Frame& f) {
        EXPECT_EQ(textAt(f, 4, 53, 3), " C ");
        EXPECT_EQ(attrAt(f, 4, 53), 0x78);
    });
    hd->check([](const Frame& f) {
        EXPECT_EQ(attrAt(f, 4, 53), 0x0F);
        EXPECT_EQ(textAt(f, 2, 55, 23), display("0."));
    });
    hd->key(K_ENTER);
    hd->after(0.05).check([](const Frame& f) {
        EXPECT_EQ(textAt(f, 12, 65, 3), "\x11\xC4\xD9");
        EXPECT_EQ(attrAt(f, 12, 66), 0x78);
    });
    hd->key(K_ESC);
    hd->after(0.05).check([](const Frame& f) {
        EXPECT_EQ(textAt(f, 16, 71, 3), "Esc");
        EXPECT_EQ(attrAt(f, 16, 71), 0x78);
    });
    CALCULAT();
    // Proves that every queued key and check was used, so none of the expectations above was
    // skipped.
    EXPECT_TRUE(hd->scriptDone());
}

// Keys that come faster than the flashes (typed quickly, pasted, a burst
// over a link) are all used, in order; a flash ends as soon as one comes.
TEST_F(CalculatorTest, KeysTypedDuringAFlashAreKeptInOrder) {
    struct Burst {
        double gap;  // seconds between the keys
        std::string keys;
        std::string shown;
    };
    // The gaps are shorter than a flash; with 0.0 all the keys are due at once. "\r" acts as "=".
    const Burst bursts[] = {
        {0.05, "56", "56."},
        {0.01, "12*3\r", "36.000000000"},
        {0.0, "12*3\r", "36.000000000"},
        {0.02, "9+4Q\r", "11.000000000"},
    };
    for (const Burst& b : bursts) {
        start();
        bool first = true;
        for (char c : b.keys) {
            if (!first) hd->after(b.gap);
            hd->key(static_cast<unsigned char>(c));
            first = false;
        }
        std::string shown;
        // Waits for the last flash to be over before reading the display.
        hd->after(0.5).check([&](const Frame& f) { shown = textAt(f, 2, 55, 23); });
        hd->key(K_ESC);
        // Without this the number left by the burst before would still be there.
        resetCalculator();
        CALCULAT();
        EXPECT_EQ(shown, display(b.shown)) << b.keys << " every " << b.gap << " s";
        EXPECT_TRUE(hd->scriptDone());
    }
}

// A key that comes during the last flash, Esc's, is left for what follows.
TEST_F(CalculatorTest, KeyTypedDuringTheClosingFlashStaysQueued) {
    hd->key(K_ESC).after(0.05).key('x');
    CALCULAT();
    // The call ends when x arrives, 0.05 s after Esc, and does not wait for the rest of the flash.
    EXPECT_NEAR(hd->now(), 0.55, 1e-9);
    EXPECT_EQ(INKEY(), 'x');
}

// Colour and cursor are set to known values first, so that the calculator's own colour and hidden
// cursor can be told from the restored ones.
TEST_F(CalculatorTest, ClosingGivesBackColourAndCursor) {
    SETCOLOR("GR+/B");
    SETCURSOR(1);
    const int attr = CURRENTATTR();
    hd->check([](const Frame& f) { EXPECT_FALSE(f.cursorVisible); });
    hd->key(K_ESC);
    CALCULAT();
    EXPECT_EQ(CURRENTATTR(), attr);
    EXPECT_EQ(SETCURSOR(), 1);
    EXPECT_EQ(INKEY(), 0);
}

}  // namespace
}  // namespace dorvan
