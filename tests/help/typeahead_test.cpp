/*
 * Types keys into the help index on a headless display and compares the highlighted title, the
 * message line and the tones with what each key should bring. SetUp makes a table from
 * fixtureTitles(), and fresh() sets up the display and remembers its message line. Keys and checks
 * are queued on hd first and take effect while HLPMANAGER runs, so the variables a check fills can
 * be tested only after that call returns. The queue ends with Esc, which lets HLPMANAGER come
 * back.
 */
#include <gtest/gtest.h>

#include "help_fixture.hpp"
#include "runtime/codepage/codepage.hpp"

namespace dorvan {
namespace {

// Accented titles and titles that begin alike, in record order.
const std::vector<std::string>& fixtureTitles() {
    // The tests name titles by their place here, counted from 1, so a title added or moved in the
    // middle shifts the expected numbers: 7 is "Declaración", 12 is "Nada".
    static const std::vector<std::string> t = {"Abrir una tabla",
                                               "ACHOICE()",
                                               "ACLONE()",
                                               CP850("ámbito de las variables"),
                                               "AT()",
                                               "ATAIL()",
                                               CP850("Declaración"),
                                               "Declarar variables",
                                               "DO CASE",
                                               "DO WHILE",
                                               CP850("Ñandú"),
                                               "Nada",
                                               "2 - Sintaxis",
                                               "  Sangrado"};
    return t;
}

class TypeAhead : public Help {
protected:
    void SetUp() override {
        Help::SetUp();
        std::vector<Topic> topics;
        // Each topic's text carries its own title, so the test that presses Enter can tell which
        // topic opened.
        for (const auto& t : fixtureTitles()) topics.push_back({t, {"texto de " + t}, ""});
        makeTable(topics);
    }
    // A fresh display whose message line reads as the menu leaves it.
    void fresh() {
        attach({});
        ButtonBarState::get().reset();
        hd->gap(0.2);
        DEVPOS(24, 0);
        DEVOUT(PADC("Mensaje del menu", 80), "W+/N");
        // Read back from the screen, so that later comparisons set one rowText result against
        // another. A test must call fresh() before it compares with messageLine.
        messageLine = rowText(Console::get().screen, 24, 0, 80);
    }
    // The title on the highlighted row of the index.
    static std::string highlighted(const Screen& s) {
        // The highlight is known by its colour at column 7 of the index's eleven rows. "(none)"
        // equals no fixture title, so a lost highlight fails with a readable message.
        for (int r = 7; r <= 17; ++r)
            if (s.at(r, 7).attr == 0x0F) return RTRIM(rowText(s, r, 7, 40));
        return "(none)";
    }
    // Types keys into a fresh index; notes the highlight, the message line
    // and the tones that came.
    struct Seen {
        std::string title, message;
        size_t tones = 0;
    };
    // The final check is queued behind the last key and so sees the state after all of them,
    // before Esc closes the index.
    Seen type(const std::vector<int>& keys) {
        fresh();
        Seen seen;
        size_t before = 0;
        // Tones heard before the first key are counted here and subtracted later, which leaves
        // those the typed keys caused.
        hd->after(0.1).check([&](const Frame&) { before = hd->tones().size(); });
        for (int k : keys) hd->key(k);
        hd->check([&](const Frame& f) {
            seen.title = highlighted(*f.screen);
            seen.message = rowText(*f.screen, 24, 0, 80);
            seen.tones = hd->tones().size() - before;
        });
        hd->key(K_ESC);
        HLPMANAGER("CURSO");
        return seen;
    }
    static std::vector<int> keysOf(const std::string& utf8) {
        std::vector<int> k;
        // Going through unsigned char keeps codes above 127 positive: "ñ" is the single key 164,
        // where a signed char would give -92.
        for (unsigned char c : CP850(utf8)) k.push_back(c);
        return k;
    }
    std::string messageLine;
};

struct PrefixCase {
    const char* typed;  // UTF-8; '\b' is Backspace
    int title;          // the record highlighted (from 1)
    size_t tones;
    const char* shown;  // the prefix on the message line, "" when none
};

TEST_F(TypeAhead, APrefixHighlightsTheFirstTitleThatBeginsWithIt) {
    // A key that matches nothing sounds one tone and leaves prefix and highlight alone: "acxy"
    // gives two tones and stays at "ac". Backspace shortens the prefix and searches again, so
    // "at\bc" goes "at", "a", "ac" and ends on title 2. Case and accents make no difference, as
    // "am" and "ÁMB" both find title 4.
    const PrefixCase cases[] = {
        {"a", 1, 0, "a"},
        {"ac", 2, 0, "ac"},
        {"ACL", 3, 0, "ACL"},
        {"am", 4, 0, "am"},
        {"ÁMB", 4, 0, "ÁMB"},
        {"at", 5, 0, "at"},
        {"ata", 6, 0, "ata"},
        {"declar", 7, 0, "declar"},
        {"declarar", 8, 0, "declarar"},
        {"DECLARACIO", 7, 0, "DECLARACIO"},
        {"do ", 9, 0, "do "},
        {"do w", 10, 0, "do w"},
        {"n", 12, 0, "n"},
        {"ñ", 11, 0, "ñ"},
        {"Ñan", 11, 0, "Ñan"},
        {"nan", 12, 1, "na"},  // ñ is no n: "nan" matches nothing
        {"2", 13, 0, "2"},
        {"2 ", 13, 0, "2 "},
        {"2 -", 13, 0, "2 "},  // only letters, digits and blanks type ahead  {"sa", 14, 0, "sa"},
        {"x", 1, 1, ""},
        {"acx", 2, 1, "ac"},
        {"acxy", 2, 2, "ac"},
        {"ac\b", 1, 0, "a"},
        {"ac\b\b", 1, 0, ""},
        {"\b", 1, 0, ""},
        {"\ba", 1, 0, "a"},
        {"at\bc", 2, 0, "ac"},
    };
    for (const auto& c : cases) {
        std::vector<int> keys;
        for (int k : keysOf(c.typed)) keys.push_back(k == '\b' ? K_BS : k);
        Seen s = type(keys);
        EXPECT_EQ(s.title, RTRIM(fixtureTitles()[c.title - 1])) << c.typed;
        EXPECT_EQ(s.tones, c.tones) << c.typed;
        // With an empty prefix the line must be exactly what fresh() drew; otherwise the prefix is
        // centred after "Tema: ".
        std::string wanted = *c.shown ? PADC("Tema: " + CP850(c.shown), 80) : messageLine;
        EXPECT_EQ(s.message, wanted) << c.typed;
    }
}

TEST_F(TypeAhead, APauseOfMoreThanASecondStartsAfresh) {
    struct Step {
        double pause;  // before the third key
        int key;
        int title;
        size_t tones;
    };
    // After "ac": "l" goes on to ACLONE() within the second; after a longer
    // pause "l" alone matches nothing, and "d" alone finds "Declaración".
    const Step steps[] = {{0.9, 'l', 3, 0}, {1.1, 'l', 2, 1}, {1.1, 'd', 7, 0}, {0.9, 'd', 2, 1}};
    // The pauses of 0.9 and 1.1 lie on either side of the one-second limit and are counted from
    // the "c". In the last step "d" comes in time, makes "acd", matches nothing and leaves
    // ACHOICE() highlighted with one tone.
    for (const auto& st : steps) {
        fresh();
        size_t before = 0;
        Seen seen;
        hd->after(0.1).check([&](const Frame&) { before = hd->tones().size(); });
        hd->key('a').key('c').after(st.pause).key(st.key);
        hd->check([&](const Frame& f) {
            seen.title = highlighted(*f.screen);
            seen.tones = hd->tones().size() - before;
        });
        hd->key(K_ESC);
        HLPMANAGER("CURSO");
        EXPECT_EQ(seen.title, RTRIM(fixtureTitles()[st.title - 1]))
            << st.pause << " " << char(st.key);
        EXPECT_EQ(seen.tones, st.tones) << st.pause << " " << char(st.key);
    }
}

TEST_F(TypeAhead, TheMessageLineComesBackAfterThePause) {
    fresh();
    std::string during, afterPause;
    hd->key('a').key('t').after(0.5).check(
        [&](const Frame& f) { during = rowText(*f.screen, 24, 0, 80); });
    // This wait adds to the 0.5 before it, so the second look comes 1.5 seconds after the "t",
    // past the limit.
    hd->after(1.0).check([&](const Frame& f) { afterPause = rowText(*f.screen, 24, 0, 80); });
    hd->key(K_ESC);
    HLPMANAGER("CURSO");
    EXPECT_EQ(during, PADC("Tema: at", 80));
    EXPECT_EQ(afterPause, messageLine);
}

TEST_F(TypeAhead, AMovementKeyStartsAfreshAndEnterStillChooses) {
    fresh();
    std::string moved, typed, message, opened;
    // "ac" stands on title 2 and Down moves to title 3. No pause is queued before the check, so
    // the message line must come back because of the movement key itself.
    hd->key('a').key('c').key(K_DOWN).check([&](const Frame& f) {
        moved = highlighted(*f.screen);
        message = rowText(*f.screen, 24, 0, 80);
    });
    hd->key('d').check([&](const Frame& f) { typed = highlighted(*f.screen); });
    hd->key(K_ENTER).check([&](const Frame& f) { opened = RTRIM(rowText(*f.screen, 7, 8, 40)); });
    hd->key(K_ESC);
    HLPMANAGER("CURSO");
    EXPECT_EQ(moved, "ACLONE()");
    EXPECT_EQ(message, messageLine);
    EXPECT_EQ(typed, CP850("Declaración"));  // "d" alone, not "acd"
    EXPECT_EQ(opened, CP850("texto de Declaración"));
}

TEST_F(TypeAhead, FarTitlesScrollIntoView) {
    fresh();
    std::string top, chosen;
    // Eleven rows show at a time, so with item 13 on the last row, 17, the first row, 7, holds
    // item 13 - 10 = 3.
    hd->key('2').check([&](const Frame& f) {
        chosen = highlighted(*f.screen);
        top = RTRIM(rowText(*f.screen, 7, 7, 40));
    });
    hd->key('a').check([&](const Frame& f) { chosen += "|" + highlighted(*f.screen); });
    hd->key(K_ESC);
    HLPMANAGER("CURSO");
    EXPECT_EQ(chosen, "2 - Sintaxis|2 - Sintaxis");  // "2a" matches nothing
    EXPECT_EQ(top, "ACLONE()");  // the list scrolled so that item 13 shows at the bottom
}

}  // namespace
}  // namespace dorvan
