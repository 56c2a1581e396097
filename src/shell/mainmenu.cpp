#include "shell/mainmenu.hpp"

#include "controls/msgbox.hpp"
#include "help/help.hpp"
#include "reference/browser.hpp"
#include "reference/reference.hpp"
#include "runtime/codepage/codepage.hpp"
#include "shell/shell.hpp"
#include "utilities/calculator.hpp"
#include "utilities/calendar.hpp"
#include "utilities/clock.hpp"

namespace dorvan {

namespace {

using Items = std::vector<MenuItem>;

MenuItem item(int row, int col, const char* label, const char* message,
              std::function<void()> action) {
    MenuItem m;
    m.row = row;
    m.col = col;
    m.label = CP850(label);
    m.message = CP850(message);
    if (action)
        m.action = [action] {
            action();
            return 0;
        };
    return m;
}

std::function<void()> course(const char* table) {
    return [table] { HLPMANAGER(table); };
}

void about() {
    MSGINFO(CP850("DORVAN 1.0, curso de CA-Clipper 5.2. Programa libre (licencia MIT)."),
            std::nullopt, ShellState::get().ACCOLOR);
}

}  // namespace

MainMenu buildMainMenu() {
    MainMenu menu;
    auto p1 = std::make_shared<Items>(Items{
        item(3, 1, " ^1 - Salir ", "Salir del Programa",
             [] { TERMINAR(ShellState::get().nVideoMode); }),
    });
    auto p2 = std::make_shared<Items>(Items{
        item(3, 11, " ^1 - Programación Estructurada        ",
             "Lecciones de Programación Estructurada", course("HELPCLIP")),
        item(4, 11, " ^2 - Programación OOPS                ", "Lecciones de Programación OOPS",
             course("OOPS")),
        item(5, 11, " ^3 - La clase GET                     ",
             "La clase predefinida GET de CA-Clipper", course("GET")),
        item(6, 11, " ^4 - La clase Error                   ",
             "La clase predefinida Error de CA-Clipper", course("ERROR")),
        item(7, 11, " ^5 - La clase TBrowse / TBColumn      ",
             "Las clases predefinidas TBrowse y TBColumn", course("TBROWSE")),
        item(8, 11, " ^6 - Programación en Red Local        ", "Programación en Red Local",
             course("REDLOCAL")),
        item(9, 11, " ^7 - Programación Windows con FiveWin ",
             "Lecciones de Programación Windows con FiveWin", course("FIVEWIN")),
    });
    auto p3 = std::make_shared<Items>(Items{
        item(3, 29, " ^1 - Comandos  ", "Sintaxis Comandos de CA-Clipper", course("COMANDOS")),
        item(4, 29, " ^2 - Funciones ", "Sintaxis Funciones de Ca-Clipper", course("FUNCIONS")),
    });
    auto p4 = std::make_shared<Items>(Items{
        item(3, 46, " ^1 - Códigos Inkey()    ", "Códigos de Teclado", [] { TECLAS(); }),
        item(4, 46, " ^2 - Códigos Plantilla  ", "Códigos de Plantilla para SAY/GET",
             [] { SAYGET(ShellState::get().ACCOLOR); }),
        item(5, 46, " ^3 - Tabla ASCII        ", "Tabla ASCII",
             [] { ASCII(ShellState::get().nVideoMode); }),
        item(6, 46, " ^4 - Tabla Colores (I)  ", "Tabla de Colores, SetBlink( .T. ) ",
             [] { SETUPCOLOR(3, 10); }),
        item(7, 46, " ^5 - Tabla Colores (II) ", "Tabla de Colores, SetBlink( .F. ) ",
             [] {
                 SETBLINK(false);
                 SETUPCOLOR(3, 10);
                 SETBLINK(true);
             }),
    });
    auto p5 = std::make_shared<Items>(Items{
        item(3, 61, " ^1 - Calculadora ", "Calculadora", [] { CALCULAT(); }),
        item(4, 61, " ^2 - Calendario  ", "Calendario Perpetuo", [] { CALENDARIO(4, 24); }),
        item(5, 61, " ^3 - Reloj       ", "Reloj", [] { RELOJ(); }),
    });
    auto p6 = std::make_shared<Items>(Items{
        item(3, 60, " ^1 - Ayuda         ", "Manual del usuario", course("DORVAN")),
        item(4, 60, " ^2 - Acerca de ... ", "Autor del programa", about),
    });
    menu.pulldowns = {p1, p2, p3, p4, p5, p6};

    // The first label's hot character is byte 240 (the triple bar of the
    // VGA font), which no UTF-8 text converts to, so it is written as is.
    const char* labels[6] = {" ^\xF0 ",   " ^Lecciones ", " ^Sintaxis ",
                             " ^Tablas ", " ^Utiles ",    " ^? "};
    const char* messages[6] = {"Salir del Programa",
                               "Lecciones de Programación en CA-Clipper",
                               "Sintaxis de Comandos y Funciones",
                               "Códigos Tecla, Plantilla, ASCII y Colores",
                               "Utilidades: Calculadora, Calendario y Reloj",
                               "Ayuda"};
    const int cols[6] = {1, 11, 29, 46, 61, 76};
    for (int i = 0; i < 6; ++i) {
        MenuItem m;
        m.row = 1;
        m.col = cols[i];
        m.label = i == 0 ? std::string(labels[0]) : CP850(labels[i]);
        m.message = CP850(messages[i]);
        auto pull = menu.pulldowns[i];
        m.action = [pull] { return MNUPOPUP(*pull, ShellState::get().ACCOLOR); };
        menu.bar.push_back(std::move(m));
    }
    return menu;
}

void runMainMenu(const MainMenu& menu, const Palette& aColors, const Block& bIdle) {
    MNUMAIN(menu.bar, aColors, bIdle);
}

}  // namespace dorvan
