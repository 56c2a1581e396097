#include "shell/options.hpp"

#ifndef DORVAN_VERSION
#define DORVAN_VERSION "0"
#endif

namespace dorvan {

const std::vector<LongOption>& longOptions() {
    static const std::vector<LongOption> options = {
        {"help", "", "muestra esta ayuda y termina (también -h)"},
        {"version", "", "muestra la versión y termina"},
        {"ventana", "", "pantalla en una ventana VGA (como DORVAN_DISPLAY=window)"},
        {"tema", "NOMBRE",
         "escribe el tema cuyo título empieza por NOMBRE, sin\n"
         "distinguir mayúsculas ni acentos (de la primera\n"
         "materia del menú que lo tenga, o de la de --tabla);\n"
         "si no hay ninguno, los títulos cercanos y código 1"},
        {"buscar", "TEXTO",
         "lista cada línea que contiene TEXTO: tabla, título\n"
         "y línea (distingue mayúsculas sólo si TEXTO las\n"
         "lleva); si no hay ninguna, código 1"},
        {"temas", "", "lista los títulos de los temas"},
        {"tabla", "TABLA", "con --tema, --buscar o --temas: sólo esa materia\n(por ejemplo OOPS)"},
    };
    return options;
}

namespace {

const LongOption* findOption(std::string_view name) {
    for (const LongOption& o : longOptions())
        if (o.name == name) return &o;
    return nullptr;
}

CommandLine failure(std::string text) {
    CommandLine c;
    c.request = Request::Error;
    c.error = std::move(text);
    return c;
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& args) {
    CommandLine c;
    bool haveWord = false, optionsEnd = false;
    Request asked = Request::Run;
    // Several requests in one line: the first one named is served.
    auto ask = [&](Request r) {
        if (asked == Request::Run) asked = r;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (!optionsEnd && a == "--") {
            optionsEnd = true;
            continue;
        }
        if (!optionsEnd && a == "-h") {
            ask(Request::Help);
            continue;
        }
        if (optionsEnd || a.compare(0, 2, "--") != 0) {
            // DOS words: the first is the switch, the rest are ignored.
            if (!haveWord) c.cSwitch = a;
            haveWord = true;
            continue;
        }
        std::string name = a.substr(2), value;
        bool inlineValue = false;
        if (auto eq = name.find('='); eq != std::string::npos) {
            value = name.substr(eq + 1);
            name.resize(eq);
            inlineValue = true;
        }
        const LongOption* o = findOption(name);
        if (!o) return failure("unknown option '--" + name + "' (try 'dorvan --help')");
        if (o->argName.empty()) {
            if (inlineValue) return failure("option '--" + name + "' takes no value");
        } else if (!inlineValue) {
            if (i + 1 >= args.size())
                return failure("option '--" + name + "' needs " + std::string(o->argName));
            value = args[++i];
        }
        bool course = name == "tema" || name == "buscar" || name == "temas";
        if (course && (asked == Request::Topic || asked == Request::Search ||
                       asked == Request::Titles))
            return failure("only one of --tema, --buscar and --temas");
        if (name == "help") ask(Request::Help);
        else if (name == "version") ask(Request::Version);
        else if (name == "ventana") c.window = true;
        else if (name == "tema") ask(Request::Topic), c.value = value;
        else if (name == "buscar") ask(Request::Search), c.value = value;
        else if (name == "temas") ask(Request::Titles);
        else if (name == "tabla") c.table = value;
    }
    bool courseQuery = asked == Request::Topic || asked == Request::Search || asked == Request::Titles;
    if (c.table && !courseQuery && asked != Request::Help && asked != Request::Version)
        return failure("option '--tabla' goes with --tema, --buscar or --temas");
    c.request = asked;
    if (c.request == Request::Run && c.cSwitch && (*c.cSwitch == "/?" || *c.cSwitch == "?"))
        c.request = Request::Usage;
    return c;
}

const std::vector<std::string>& usageLines() {
    static const std::vector<std::string> lines = {
        "DORVAN v. 1.0 * Curso de Programación en CA-Clipper 5.2",
        "=======================================================",
        "",
        "Curso interactivo y guía de referencia de CA-Clipper 5.2.",
        "Versión nativa para terminales de texto y ventanas VGA.",
        "Programa libre: puede copiarlo y repartirlo sin coste.",
        "",
        "Instrucciones de Arranque",
        "-------------------------",
        "Incluya en el fichero (.BAT) de arranque, o al final de su AUTOEXEC.BAT :",
        "",
        "                             SET CLIPPER=F35",
        "",
        "Según el tipo de monitor, puede arrancar el programa de varias formas:",
        "",
        "DORVAN           -> Selección Automática del interface de usuario",
        "DORVAN /3D       -> Interface de usuario 3D para monitores VGA",
        "DORVAN /3DMONO   -> Interface de usuario 3D para monitores sin VGA",
        "DORVAN /2D       -> Interface de usuario 2D para monitores VGA",
        "DORVAN /2DMONO   -> Interface de usuario 2D para monitores sin VGA",
    };
    return lines;
}

std::string helpText() {
    std::string t;
    for (const std::string& l : usageLines()) t += l + "\n";
    t += "DORVAN /?         -> Estas instrucciones\n";
    t += "\nUso en Linux: dorvan [SELECTOR] [OPCIONES]\n\nOpciones:\n";
    for (const LongOption& o : longOptions()) {
        std::string head = "  --" + std::string(o.name);
        if (!o.argName.empty()) head += " " + std::string(o.argName);
        head.resize(std::max<size_t>(head.size() + 2, 22), ' ');
        std::string_view h = o.help;
        bool first = true;
        while (!h.empty()) {
            size_t nl = h.find('\n');
            t += (first ? head : std::string(22, ' ')) + std::string(h.substr(0, nl)) + "\n";
            first = false;
            h = nl == std::string_view::npos ? std::string_view() : h.substr(nl + 1);
        }
    }
    t += "\nAjustes (variables de entorno):\n"
         "  DORVAN_DATA         carpeta de las tablas del curso\n"
         "  DORVAN_DISPLAY      window: pantalla en ventana\n"
         "  DORVAN_EXPORT       dos: temas grabados en código 850 con CR LF\n"
         "  DORVAN_PRINTER      fichero al que se añade lo impreso (en vez de lp)\n"
         "  DORVAN_COLORS       16, 256 o direct: fuerza el modo de color\n"
         "  DORVAN_ESCDELAY     milisegundos tras los que Esc solo es la tecla Esc\n"
         "  DORVAN_MOUSE        0: sin ratón\n"
         "  XDG_DATA_HOME       la copia propia de la tabla de teclas va a\n"
         "                      $XDG_DATA_HOME/dorvan (~/.local/share/dorvan)\n"
         "  TERM, COLORTERM     el tipo de terminal y sus colores\n"
         "  LANG, LC_ALL, LC_CTYPE  con UTF-8 se ven todos los caracteres\n"
         "\nLas tablas se buscan en DORVAN_DATA, en la carpeta actual y en la\n"
         "carpeta de datos instalada junto al programa (../share/dorvan).\n"
         "Código de salida: 0 al terminar bien, 1 tras un fallo, 2 si la línea\n"
         "de órdenes no es válida. Más en man dorvan.\n";
    return t;
}

std::string versionText() {
    return std::string("dorvan ") + DORVAN_VERSION + "\n";
}

}  // namespace dorvan
