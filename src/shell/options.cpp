#include "shell/options.hpp"

#include <algorithm>

#include "shell/option_list.hpp"

#ifndef DORVAN_VERSION
#define DORVAN_VERSION "0"
#endif

namespace dorvan {

const std::vector<LongOption>& longOptions() {
    static const std::vector<LongOption> options = [] {
        std::vector<LongOption> v;
        for (const OptionEntry& e : optionList())
            if (e.kind == EntryKind::Option) v.push_back({e.name.substr(2), e.argName, e.help});
        return v;
    }();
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
        if (!o) return failure("opción desconocida «--" + name + "» (pruebe «dorvan --help»)");
        if (o->argName.empty()) {
            if (inlineValue) return failure("la opción «--" + name + "» no lleva valor");
        } else if (!inlineValue) {
            if (i + 1 >= args.size())
                return failure("a la opción «--" + name + "» le falta " + std::string(o->argName));
            value = args[++i];
        }
        bool course = name == "tema" || name == "buscar" || name == "temas";
        if (course &&
            (asked == Request::Topic || asked == Request::Search || asked == Request::Titles))
            return failure("sólo una de --tema, --buscar y --temas");
        if (name == "help")
            ask(Request::Help);
        else if (name == "version")
            ask(Request::Version);
        else if (name == "ventana")
            c.window = true;
        else if (name == "contraste")
            c.contrast = true;
        else if (name == "tema")
            ask(Request::Topic), c.value = value;
        else if (name == "buscar")
            ask(Request::Search), c.value = value;
        else if (name == "temas")
            ask(Request::Titles);
        else if (name == "tabla")
            c.table = value;
        else if (name == "lsp")
            ask(Request::Lsp);
        else if (name == "color") {
            if (value == "auto")
                c.color = ColorWhen::Auto;
            else if (value == "always")
                c.color = ColorWhen::Always;
            else if (value == "never")
                c.color = ColorWhen::Never;
            else
                return failure("--color es auto, always o never, no «" + value + "»");
        }
    }
    bool courseQuery =
        asked == Request::Topic || asked == Request::Search || asked == Request::Titles;
    if (c.table && !courseQuery && asked != Request::Help && asked != Request::Version)
        return failure("la opción «--tabla» va con --tema, --buscar o --temas");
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

namespace {

// "  NAME ARG  help", the help's further lines under its first.
void helpRows(std::string& t, const OptionEntry& e) {
    constexpr size_t kIndent = 22;
    std::string head = "  " + std::string(e.name);
    if (!e.argName.empty()) head += " " + std::string(e.argName);
    head.resize(std::max(head.size() + 2, kIndent), ' ');
    std::string_view h = e.help;
    bool first = true;
    while (!h.empty()) {
        size_t nl = h.find('\n');
        t += (first ? head : std::string(kIndent, ' ')) + std::string(h.substr(0, nl)) + "\n";
        first = false;
        h = nl == std::string_view::npos ? std::string_view() : h.substr(nl + 1);
    }
}

}  // namespace

std::string helpText() {
    const std::vector<std::string>& usage = usageLines();
    std::string t;
    // The usage screen's heading and author block; its advice on
    // AUTOEXEC.BAT is for DOS only and stays on the screen of "/?".
    for (size_t i = 0; i < 7; ++i) t += usage[i] + "\n";
    t += usage[13] + "\n\n" + usage[15] + "\n";
    for (const OptionEntry& e : optionList()) {
        if (e.kind != EntryKind::Switch) continue;
        std::string head = "DORVAN " + std::string(e.name);
        head.resize(std::max<size_t>(head.size() + 1, 17), ' ');
        t += head + "-> " + std::string(e.help) + "\n";
    }
    t += "\nUso en Linux: dorvan [SELECTOR] [OPCIONES]\n\nOpciones:\n";
    for (const OptionEntry& e : optionList())
        if (e.kind == EntryKind::Option) helpRows(t, e);
    t += "\nAjustes (variables de entorno):\n";
    for (const OptionEntry& e : optionList())
        if (e.kind == EntryKind::Setting) helpRows(t, e);
    t += "\nLas tablas se buscan en DORVAN_DATA, en la carpeta actual y en la\n"
         "carpeta de datos instalada junto al programa (../share/dorvan).\n"
         "Código de salida: 0 al terminar bien, 1 tras un fallo, 2 si la línea\n"
         "de órdenes no es válida. Más en man dorvan.\n";
    return t;
}

std::string versionText() {
    return std::string("dorvan ") + DORVAN_VERSION + "\n";
}

}  // namespace dorvan
