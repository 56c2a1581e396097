#include "shell/option_list.hpp"

namespace dorvan {

const std::vector<OptionEntry>& optionList() {
    using K = EntryKind;
    // A switch's text is the usage screen's, after its "->".
    static const std::vector<OptionEntry> list = {
        {K::Switch, "/3D", "", "Interface de usuario 3D para monitores VGA"},
        {K::Switch, "/3DMONO", "", "Interface de usuario 3D para monitores sin VGA"},
        {K::Switch, "/2D", "", "Interface de usuario 2D para monitores VGA"},
        {K::Switch, "/2DMONO", "", "Interface de usuario 2D para monitores sin VGA"},
        {K::Switch, "/?", "", "Instrucciones de arranque (también ?)"},

        {K::Option, "--help", "", "muestra esta ayuda y termina (también -h)"},
        {K::Option, "--version", "", "muestra la versión y termina"},
        {K::Option, "--ventana", "", "pantalla en una ventana VGA (como DORVAN_DISPLAY=window)"},
        {K::Option, "--contraste", "",
         "colores de lectura: todo texto a 4,5:1 o más de su\nfondo (como DORVAN_CONTRAST=1)"},
        {K::Option, "--tema", "NOMBRE",
         "escribe el tema cuyo título empieza por NOMBRE, sin\n"
         "distinguir mayúsculas ni acentos (de la primera\n"
         "materia del menú que lo tenga, o de la de --tabla);\n"
         "si no hay ninguno, los títulos cercanos y código 1"},
        {K::Option, "--buscar", "TEXTO",
         "lista cada línea que contiene TEXTO: tabla, título\n"
         "y línea (distingue mayúsculas sólo si TEXTO las\n"
         "lleva); si no hay ninguna, código 1"},
        {K::Option, "--temas", "", "lista los títulos de los temas"},
        {K::Option, "--tabla", "TABLA",
         "con --tema, --buscar o --temas: sólo esa materia\n(por ejemplo OOPS)"},
        {K::Option, "--color", "CUANDO",
         "auto (en un terminal), always o never: los colores\n"
         "del tema de --tema"},
        {K::Option, "--lsp", "",
         "servidor de lenguaje (LSP) para ficheros .prg, .ch y\n.ppo, por la entrada y la salida "
         "estándar"},

        {K::Setting, "DORVAN_DATA", "", "carpeta de las tablas del curso (se mira la primera)"},
        {K::Setting, "DORVAN_DISPLAY", "", "window: pantalla en ventana; terminal: en el terminal"},
        {K::Setting, "DORVAN_CONTRAST", "", "1: los colores de lectura de --contraste"},
        {K::Setting, "DORVAN_EXPORT", "", "dos: temas grabados en código 850 con CR LF"},
        {K::Setting, "DORVAN_PRINTER", "",
         "fichero o dispositivo al que se añade lo impreso, en\n"
         "código 850 (en vez de mandarlo a lp)"},
        {K::Setting, "DORVAN_PRINT", "",
         "raw: lp recibe los bytes en código 850 tal cual, para\n"
         "una cola cuya impresora los imprime; si no, texto UTF-8"},
        {K::Setting, "DORVAN_COLORS", "", "16, 256 o direct: fuerza el modo de color"},
        {K::Setting, "DORVAN_PALETTE", "", "0: deja la paleta del terminal como está"},
        {K::Setting, "DORVAN_GLYPHS", "",
         "unicode: los caracteres redefinidos, con bloques de\n"
         "Unicode (aspectos VGA en un terminal UTF-8)"},
        {K::Setting, "DORVAN_ESCDELAY", "", "milisegundos tras los que Esc solo es la tecla Esc"},
        {K::Setting, "DORVAN_MOUSE", "", "0: sin ratón"},
        {K::Setting, "TERM", "", "el tipo de terminal"},
        {K::Setting, "COLORTERM", "", "truecolor o 24bit: los colores VGA exactos"},
        {K::Setting, "SSH_CONNECTION", "", "la pone SSH: Esc solo espera más (200 ms)"},
        {K::Setting, "DISPLAY", "", "sesión gráfica: sin terminal, el programa abre la\nventana"},
        {K::Setting, "WAYLAND_DISPLAY", "", "como DISPLAY"},
        {K::Setting, "SDL_VIDEODRIVER", "", "el controlador de vídeo de SDL para la ventana"},
        {K::Setting, "PAGER", "",
         "en un terminal, la salida más larga que la pantalla\n"
         "pasa por esta orden (si no se da, less -R; vacía o\n"
         "cat: sin paginar)"},
        {K::Setting, "LESS", "", "si no se da, el programa pone FRX para el paginador"},
        {K::Setting, "PATH", "", "donde se busca lp, la orden de impresión"},
        {K::Setting, "XDG_DATA_HOME", "",
         "la copia propia de la tabla de teclas va a\n$XDG_DATA_HOME/dorvan"},
        {K::Setting, "HOME", "", "sin XDG_DATA_HOME, la copia va a ~/.local/share/dorvan"},
        {K::Setting, "LANG", "", "con UTF-8 se ven todos los caracteres"},
        {K::Setting, "LC_CTYPE", "", "como LANG, y antes que LANG"},
        {K::Setting, "LC_ALL", "", "como LANG, y antes que LC_CTYPE y LANG"},
    };
    return list;
}

}  // namespace dorvan
