#include "subjects.hpp"

namespace dorvan {

const std::vector<MenuSubject>& menuSubjects() {
    static const std::vector<MenuSubject> kSubjects{
        {"HELPCLIP", "Lecciones", "Programación Estructurada"},
        {"OOPS", "Lecciones", "Programación OOPS"},
        {"GET", "Lecciones", "La clase GET"},
        {"ERROR", "Lecciones", "La clase Error"},
        {"TBROWSE", "Lecciones", "La clase TBrowse / TBColumn"},
        {"REDLOCAL", "Lecciones", "Programación en Red Local"},
        {"FIVEWIN", "Lecciones", "Programación Windows con FiveWin"},
        {"COMANDOS", "Sintaxis", "Comandos"},
        {"FUNCIONS", "Sintaxis", "Funciones"},
        {kManualTable, "?", "Ayuda"},
    };
    return kSubjects;
}

}  // namespace dorvan
