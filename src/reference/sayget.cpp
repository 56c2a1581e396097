#include <string>
#include <vector>

#include "controls/buttonbar.hpp"
#include "reference/reference.hpp"
#include "runtime/codepage/codepage.hpp"
#include "runtime/console/console.hpp"
#include "runtime/console/console_guard.hpp"
#include "screen/window.hpp"

namespace dorvan {

namespace {

struct Line {
    int row;
    int col;
    const char* colour;
    std::string text;
};

struct Page {
    int top;
    int bottom;
    const char* title;
    ButtonRecord button;
    std::vector<Line> lines;
};

std::vector<Page> pages() {
    const std::string cRule = REPLICATE("\xC4", 4) + "  " + REPLICATE("\xC4", 57);
    return {
        {2,
         22,
         "CODIGOS DE PLANTILLA DE SAY/GET (1/3)",
         {20, 38, " ^Seguir ", "Pulsar <Return>"},
         {
             {4, 15, "N/W", CP850("Máscaras de GETs ( PICTURE \"9999\" ):")},
             {6, 15, "W+/W", CP850("A -> Sólo letras.")},
             {7, 15, "W+/W", CP850("L -> Sólo valores lógicos (T/F/Y/N).")},
             {8, 15, "W+/W", CP850("N -> Sólo letras y cifras.    ")},
             {9, 15, "W+/W", CP850("X -> Cualquier carácter.")},
             {10, 15, "W+/W", CP850("Y -> Sólo Y o N.")},
             {11, 15, "W+/W", CP850("9 -> Sólo números.")},
             {12, 15, "W+/W", CP850("# -> Sólo cifras, espacios y signos.")},
             {13, 15, "W+/W", CP850("! -> Sólo letras mayúsculas.")},
             {14, 15, "W+/W", CP850(". -> Posición punto decimal.")},
             {15, 15, "W+/W", CP850(", -> Indica los miles en los datos numéricos.")},
             {16, 15, "W+/W", CP850("$ -> Rellena con $ las cifras por la izda.")},
             {17, 15, "W+/W", CP850("* -> Rellena con * las cifras por la izda.")},
         }},
        {2,
         22,
         "CODIGOS DE PLANTILLA DE SAY/GET (2/3)",
         {20, 60, " ^Seguir ", "Pulsar <Return>"},
         {
             {4, 20, "N/W", CP850("Símbolos de función ( PICTURE \"@!\" ):")},
             {6, 10, "W+/W", CP850("Tipo  Acción")},
             {7, 10, "W+/W", cRule},
             {8, 10, "W+/W", CP850(" A    C     -> Sólo letras.")},
             {9, 10, "W+/W", CP850(" B    N     -> Justifica los números por la izda.")},
             {10, 10, "W+/W", CP850(" C    N     -> Indica CR después de un nº positivo.")},
             {11, 10, "W+/W", CP850(" D    D,N   -> Fechas, según formato SET DATE.")},
             {12, 10, "W+/W", CP850(" E    D,N   -> Nº según formato europeo: 1000,50")},
             {13, 10, "W+/W", CP850(" K    Todos -> Borra contenido variable.")},
             {14, 10, "W+/W", CP850(" R    C     -> Los caracteres no se almacenan.")},
             {15, 10, "W+/W", CP850(" S<n> C     -> Scroll horizontal.")},
             {16, 10, "W+/W", CP850(" X    N     -> Indica DB después de un nº negativo.")},
             {17, 10, "W+/W", CP850(" Z    N     -> Los ceros se representan como blancos.")},
             {18, 10, "W+/W",
              CP850(" (    N     -> Entre paréntesis nº negativos con espacios izda.")},
             {19, 10, "W+/W", CP850(" )    N     -> Idem anterior, pero sin espacios.")},
             {20, 10, "W+/W", CP850(" !    C     -> Sólo letras mayúsculas.")},
         }},
        {6,
         18,
         "CODIGOS DE PLANTILLA DE SAY/GET (3/3)",
         {16, 38, " ^O.K. ", "Pulsar <Return>"},
         {
             {8, 10, "W+/W", CP850("Para los SAYs se utilizan los mismos códigos de plantilla")},
             {9, 10, "W+/W", CP850("y PICTURE que en los GETs, a excepción de:")},
             {11, 15, "W+/W", CP850("A    -> Sólo letras.")},
             {12, 15, "W+/W", CP850("K    -> Borra contenido variable (sólo GETs).")},
             {13, 15, "W+/W", CP850("S<n> -> Scroll (sólo GETs).")},
             {14, 15, "W+/W", CP850(")    -> Paréntesis para nº negativos, sin espacios.")},
         }},
    };
}

}  // namespace

void SAYGET(const Palette& aColors) {
    for (const Page& page : pages()) {
        ConsoleGuard keep(ConsoleGuard::SCREEN);
        WINDOW(page.top, 5, page.bottom, 75, 0, page.title);
        for (const Line& line : page.lines) {
            DEVPOS(line.row, line.col);
            DEVOUT(line.text, line.colour);
        }
        // Esc leaves a page just as the button does: every page is shown.
        MNUBUTTON({page.button}, aColors);
    }
}

}  // namespace dorvan
