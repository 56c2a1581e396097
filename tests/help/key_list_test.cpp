#include <gtest/gtest.h>

#include <set>

#include "help/key_table.hpp"
#include "help_fixture.hpp"
#include "runtime/codepage/codepage.hpp"

namespace dorvan {
namespace {

TEST(KeyTable, HoldsEveryPlaceAndItsNewKeysAndFitsTheListsColumns) {
    std::set<std::string> places;
    for (const auto& p : keyTable()) {
        places.insert(std::string(p.name));
        EXPECT_FALSE(p.keys.empty()) << p.name;
        for (const auto& k : p.keys) {
            // Every text is code page 850 and fits its column.
            ASSERT_TRUE(utf8ToCp850(k.keys)) << k.keys;
            ASSERT_TRUE(utf8ToCp850(k.action)) << k.action;
            // The screen shows code page 437 shapes: only the letters both share.
            for (unsigned char b :
                 CP850(std::string(k.keys) + std::string(k.action) + std::string(p.name)))
                EXPECT_TRUE(b < 32 || isCommon850And437(b)) << k.keys << " " << k.action;
            EXPECT_LE(static_cast<int>(CP850(k.keys).size()), kKeyHelpKeysWidth) << k.keys;
            EXPECT_LE(static_cast<int>(CP850(k.action).size()), kKeyHelpActionWidth) << k.action;
        }
    }
    for (const char* p :
         {"Barra de menús", "Menús desplegables", "Indice de materias", "Visor de temas",
          "Tabla de teclas", "Calculadora", "Calendario", "Reloj"})
        EXPECT_TRUE(places.count(p)) << p;
    // Each column of the list holds the places it was given.
    int used[2] = {0, 0};
    std::vector<int> column = hlpKeyListColumns();
    ASSERT_EQ(column.size(), keyTable().size());
    for (size_t i = 0; i < column.size(); ++i)
        used[column[i]] += 1 + static_cast<int>(keyTable()[i].keys.size());
    EXPECT_LE(used[0], 23);
    EXPECT_LE(used[1], 23);
}

TEST(KeyTable, TheViewerListsItsNewKeys) {
    std::string keys;
    for (const auto& p : keyTable())
        if (p.name == "Visor de temas")
            for (const auto& k : p.keys) keys += std::string(k.keys) + "|";
    for (const char* k : {"Retroceso", "F3", "Mayús+F3", "Alt+F3, F4", "Alt+C", "F1"})
        EXPECT_NE(keys.find(k), std::string::npos) << k;
}

// F1 shows the list over the index and over a topic; a key closes it and
// the screen is as it was.
TEST_F(Help, F1ShowsTheKeyListUntilAKeyInTheIndexAndTheViewer) {
    makeTable({{"Uno", numbered(30), ""}, {"Dos", numbered(3), ""}});
    std::vector<Screen> before, during, after;
    auto keep = [](std::vector<Screen>& into) {
        return [&into](const Frame& f) { into.push_back(*f.screen); };
    };
    hd->check(keep(before)).key(K_F1).check(keep(during)).key('x').check(keep(after));
    hd->key(K_ENTER).key(K_DOWN);
    hd->check(keep(before)).key(K_F1).check(keep(during)).key(K_ESC).check(keep(after));
    hd->key(K_ESC);
    size_t tones = hd->tones().size();
    HLPMANAGER("CURSO");
    EXPECT_EQ(hd->tones().size(), tones);
    ASSERT_EQ(during.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(after[i], before[i]) << i;
        std::string all;
        for (int r = 0; r < 25; ++r) all += textAt(during[i], r, 0, 80) + "\n";
        for (const auto& p : keyTable()) EXPECT_NE(all.find(CP850(p.name)), std::string::npos);
        EXPECT_NE(all.find("Teclas"), std::string::npos);
        EXPECT_NE(all.find("Retroceso"), std::string::npos);
    }
    // The topic stayed where it was read: line 2 on the first row.
    EXPECT_EQ(lineOn(after[1], 7), 2);
}

}  // namespace
}  // namespace dorvan
