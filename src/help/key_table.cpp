#include "help/key_table.hpp"

namespace dorvan {

const std::vector<KeyPlace>& keyTable() {
    static const std::vector<KeyPlace> table = {
        {"Barra de menús",
         {{"← →", "elige la opción"},
          {"↓ Intro, letra", "abre la opción"},
          {"Esc", "sale del programa"}}},
        {"Menús desplegables",
         {{"↑ ↓", "elige la opción"},
          {"← →", "abre el de al lado"},
          {"Intro, letra", "ejecuta la opción"},
          {"Esc", "cierra el menú"}}},
        {"Indice de materias",
         {{"↑ ↓ RePág AvPág", "recorren los títulos"},
          {"letras", "van a su título"},
          {"Intro", "abre el tema"},
          {"Alt+F3, F4", "busca en cada materia"},
          {"F1", "esta lista de teclas"},
          {"Esc", "cierra la materia"}}},
        {"Visor de temas",
         {{"↑ ↓ RePág AvPág", "mueven el texto"},
          {"Ctrl+RePág/AvPág", "principio, final"},
          {"← → Intro", "pasan a los botones"},
          {"Retroceso", "vuelve atrás"},
          {"F3, Mayús+F3", "sigue buscando, atrás"},
          {"Alt+F3, F4", "busca en cada materia"},
          {"Alt+C, Ctrl+Ins", "copia el ejemplo"},
          {"F1", "esta lista de teclas"},
          {"Esc", "cierra la materia"}}},
        {"Botones del visor",
         {{"← → ↑ ↓", "cambian de botón"},
          {"Intro, letra", "pulsan un botón"},
          {"Esc", "vuelve al texto"}}},
        {"Tabla de teclas",
         {{"↑ ↓ RePág AvPág", "recorren la tabla"},
          {"← →", "cambian de columna"},
          {"Supr, Ins", "borra, añade registro"},
          {"Esc", "cierra la tabla"}}},
        {"Calculadora",
         {{"0-9 . + - * /", "números, operaciones"},
          {"Intro % S Q C", "=, %, ±, raíz, borra"},
          {"I O M", "memoria: +, -, leer"},
          {"← → ↑ ↓", "mueven la calculadora"},
          {"Esc", "cierra la calculadora"}}},
        {"Calendario", {{"← → ↑ ↓", "cambian mes y año"}, {"Esc", "cierra el calendario"}}},
        {"Reloj", {{"cualquier tecla", "cierra el reloj"}}},
    };
    return table;
}

}  // namespace dorvan
