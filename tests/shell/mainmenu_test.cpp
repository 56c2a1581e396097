#include "shell/mainmenu.hpp"

#include <gtest/gtest.h>

#include "../support/headless_fixture.hpp"
#include "controls/buttonbar.hpp"
#include "runtime/codepage/codepage.hpp"
#include "shell/shell.hpp"

namespace dorvan {
namespace {

struct Entry {
    int row, col;
    const char* label;    // UTF-8, with its marker
    const char* message;  // UTF-8
};

// The menu as the program shows it: every place, label and message.
const Entry kBar[] = {
    {1, 1, " ^\xF0 ", "Salir del Programa"},  // character 240 as it is, not through CP850
    {1, 11, " ^Lecciones ", "Lecciones de Programación en CA-Clipper"},
    {1, 29, " ^Sintaxis ", "Sintaxis de Comandos y Funciones"},
    {1, 46, " ^Tablas ", "Códigos Tecla, Plantilla, ASCII y Colores"},
    {1, 61, " ^Utiles ", "Utilidades: Calculadora, Calendario y Reloj"},
    {1, 76, " ^? ", "Ayuda"},
};

const std::vector<std::vector<Entry>> kPulldowns = {
    {{3, 1, " ^1 - Salir ", "Salir del Programa"}},
    {{3, 11, " ^1 - Programación Estructurada        ", "Lecciones de Programación Estructurada"},
     {4, 11, " ^2 - Programación OOPS                ", "Lecciones de Programación OOPS"},
     {5, 11, " ^3 - La clase GET                     ", "La clase predefinida GET de CA-Clipper"},
     {6, 11, " ^4 - La clase Error                   ", "La clase predefinida Error de CA-Clipper"},
     {7, 11, " ^5 - La clase TBrowse / TBColumn      ",
      "Las clases predefinidas TBrowse y TBColumn"},
     {8, 11, " ^6 - Programación en Red Local        ", "Programación en Red Local"},
     {9, 11, " ^7 - Programación Windows con FiveWin ",
      "Lecciones de Programación Windows con FiveWin"}},
    {{3, 29, " ^1 - Comandos  ", "Sintaxis Comandos de CA-Clipper"},
     {4, 29, " ^2 - Funciones ", "Sintaxis Funciones de Ca-Clipper"}},
    {{3, 46, " ^1 - Códigos Inkey()    ", "Códigos de Teclado"},
     {4, 46, " ^2 - Códigos Plantilla  ", "Códigos de Plantilla para SAY/GET"},
     {5, 46, " ^3 - Tabla ASCII        ", "Tabla ASCII"},
     {6, 46, " ^4 - Tabla Colores (I)  ", "Tabla de Colores, SetBlink( .T. ) "},
     {7, 46, " ^5 - Tabla Colores (II) ", "Tabla de Colores, SetBlink( .F. ) "}},
    {{3, 61, " ^1 - Calculadora ", "Calculadora"},
     {4, 61, " ^2 - Calendario  ", "Calendario Perpetuo"},
     {5, 61, " ^3 - Reloj       ", "Reloj"}},
    {{3, 60, " ^1 - Ayuda         ", "Manual del usuario"},
     {4, 60, " ^2 - Acerca de ... ", "Autor del programa"}},
};

std::string bytes(const char* utf8, bool raw) {
    return raw ? std::string(utf8) : CP850(utf8);
}

void expectItem(const MenuItem& got, const Entry& want, bool raw, const std::string& where) {
    EXPECT_EQ(got.row, want.row) << where;
    EXPECT_EQ(got.col, want.col) << where;
    EXPECT_EQ(got.label, bytes(want.label, raw)) << where;
    ASSERT_TRUE(got.message.has_value()) << where;
    EXPECT_EQ(*got.message, CP850(want.message)) << where;
    EXPECT_TRUE(static_cast<bool>(got.action)) << where;
}

TEST(MainMenu, EveryItemInItsPlaceWithItsLabelAndMessage) {
    const MainMenu menu = buildMainMenu();
    ASSERT_EQ(menu.bar.size(), 6u);
    ASSERT_EQ(menu.pulldowns.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        expectItem(menu.bar[i], kBar[i], i == 0, "bar " + std::to_string(i + 1));
        const auto& pull = *menu.pulldowns[i];
        ASSERT_EQ(pull.size(), kPulldowns[i].size()) << "pull-down " << i + 1;
        for (size_t j = 0; j < pull.size(); ++j)
            expectItem(pull[j], kPulldowns[i][j], false,
                       "pull-down " + std::to_string(i + 1) + " item " + std::to_string(j + 1));
    }
}

class MainMenuScreens : public HeadlessTest {
protected:
};

// Each bar hot character opens its own pull-down: the window framing its
// items (to the column after the visible text) with the first item lit.
TEST_F(MainMenuScreens, BarHotCharactersOpenTheirPulldowns) {
    const int hot[6] = {240, 'l', 's', 't', 'u', '?'};
    std::vector<int> opened;
    for (int i = 0; i < 6; ++i) {
        const std::vector<Entry>& pull = kPulldowns[i];
        const int n = static_cast<int>(pull.size());
        const int len = static_cast<int>(CP850(pull[0].label).size());
        const int top = pull[0].row - 1, left = pull[0].col - 1;
        const int bottom = pull[0].row + n, right = pull[0].col + len - 1;
        const int row = pull[0].row, col = pull[0].col, barCol = kBar[i].col;
        hd->key(hot[i]).check([=, &opened](const Frame& f) {
            const Screen& s = *f.screen;
            if (s.at(top, left).ch == 0xDA && s.at(bottom, right).ch == 0xD9 &&
                s.at(row, col).attr == 0x0F && s.at(1, barCol).attr == 0x0F)
                opened.push_back(i + 1);
        });
        hd->key(K_ESC);
    }
    hd->key(K_ESC);
    MAIN(std::nullopt);
    EXPECT_EQ(opened, (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

// Declining the exit question, by its " ^No " button or by Esc, goes back
// to the menu with the screen as it was.
TEST_F(MainMenuScreens, DecliningTheExitQuestionKeepsTheMenu) {
    for (int nKey : {int('n'), int(K_ESC)}) {
        SetUp();
        Screen before, after;
        hd->check([&](const Frame& f) { before = *f.screen; });
        hd->keys({K_ENTER, K_ENTER, nKey}).check([&](const Frame& f) { after = *f.screen; });
        hd->key(K_ESC);
        MAIN(std::nullopt);  // returns: the program did not end
        for (int r = 1; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c)
                ASSERT_EQ(before.at(r, c), after.at(r, c))
                    << keyName(nKey) << " at " << r << "," << c;
    }
}

}  // namespace
}  // namespace dorvan
