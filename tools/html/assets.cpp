#include "assets.hpp"

#include <cstddef>

#include "markup.hpp"
#include "runtime/console/console.hpp"

namespace dorvan {

// The site's script, tools/html/dorvan.js, embedded by the build.
extern const char kSiteScript[];
extern const std::size_t kSiteScriptSize;

namespace {

// The colours of a colour string's first pair.
std::string colours(const char* cColor) {
    int a = COLORATTR(cColor, 0);
    return "color: " + vgaColour(a & 0x0F) + "; background-color: " + vgaColour((a >> 4) & 0x07) +
           ";";
}

}  // namespace

std::string vgaColour(int n) {
    static const char* const kRgb[16] = {
        "#000000", "#0000AA", "#00AA00", "#00AAAA", "#AA0000", "#AA00AA", "#AA5500", "#AAAAAA",
        "#555555", "#5555FF", "#55FF55", "#55FFFF", "#FF5555", "#FF55FF", "#FFFF55", "#FFFFFF"};
    return kRgb[n & 0x0F];
}

namespace {

// A theme's colours for a topic's text, one entry per colour run ('\0' for
// the text outside runs); "" leaves the run's background to the text's own.
struct RunColours {
    char code;
    const char* colour;
    const char* background;
};

// The reading themes keep what each run means (headings, keywords, examples,
// their output, warnings, tips, syntax) while every pair reaches 4.5:1.
constexpr RunColours kLight[] = {
    {'\0', "#1C1C1C", "#F7F7F5"}, {'1', "#1C1C1C", ""},        {'2', "#1C1C1C", ""},
    {'3', "#8A4B00", ""},         {'4', "#F2F2F2", "#22262E"}, {'5', "#FFFFFF", "#B3261E"},
    {'6', "#8BE9FD", "#22262E"},  {'7', "#FFFFFF", "#1E6B34"}, {'8', "#FFFFFF", "#6A1B7A"},
    {'9', "#FFFFFF", "#1D4F91"},
};
constexpr RunColours kDark[] = {
    {'\0', "#E8E8E8", "#1E2127"}, {'1', "#E8E8E8", ""},        {'2', "#E8E8E8", ""},
    {'3', "#F0C36A", ""},         {'4', "#F2F2F2", "#0B0C0E"}, {'5', "#FFFFFF", "#B3261E"},
    {'6', "#7FDFEF", "#0B0C0E"},  {'7', "#FFFFFF", "#1E6B34"}, {'8', "#FFFFFF", "#6A1B7A"},
    {'9', "#FFFFFF", "#1D4F91"},
};

std::string selectorOf(const std::string& scope, char code) {
    if (code == '\0') return scope + "pre.texto";
    return scope + "pre.texto ." + runClass(code);
}

template <size_t N>
std::string runRules(const std::string& scope, const RunColours (&theme)[N]) {
    std::string css;
    for (const auto& r : theme) {
        css += selectorOf(scope, r.code) + " { color: " + r.colour + ";";
        if (*r.background) css += " background-color: " + std::string(r.background) + ";";
        css += " }\n";
    }
    // After the runs, so the found line's bar covers them.
    css +=
        scope + "pre.texto .l:target, " + scope +
        "pre.texto .l:target span { color: var(--marca-texto); background-color: var(--marca); }\n";
    return css;
}

// The VGA theme: the program's own colours, as the viewer draws them.
std::string vgaRules(const std::string& scope) {
    std::string css =
        scope + "pre.texto { " + colours(runColour('\0')) + " border-color: #AAAAAA; }\n";
    for (char c = '1'; c <= '9'; ++c)
        css += scope + "pre.texto ." + runClass(c) + " { " + colours(runColour(c)) + " }\n";
    css += scope + "pre.texto .l:target, " + scope + "pre.texto .l:target span { " +
           colours("W+/N") + " }\n";
    return css;
}

}  // namespace

std::string styleSheet() {
    const std::string mono =
        "\"DejaVu Sans Mono\", \"Liberation Mono\", \"Courier New\", monospace";
    std::string css =
        "/* Two themes: a reading one by default (light, or dark when the system\n"
        "   asks for it) and the program's VGA colours, chosen by the switch. */\n"
        ":root { color-scheme: light; --fondo: #FFFFFF; --texto: #1C1C1C; --tenue: #595959;\n"
        "  --enlace: #0A4F9E; --borde: #C8C8C8; --marca: #FFE680; --marca-texto: #1C1C1C; }\n"
        "@media (prefers-color-scheme: dark) {\n"
        "  :root:not([data-tema=\"vga\"]) { color-scheme: dark; --fondo: #16181C; --texto: "
        "#E8E8E8;\n"
        "    --tenue: #A8A8A8; --enlace: #8CB8FF; --borde: #4A4F57; --marca: #5A4A00;\n"
        "    --marca-texto: #FFFFFF; }\n"
        "}\n"
        "html[data-tema=\"vga\"] { --fondo: #FFFFFF; --texto: #000000; --tenue: #555555;\n"
        "  --enlace: #0000EE; --borde: #AAAAAA; }\n"
        "body { margin: 0 auto; max-width: 52rem; padding: 0 1rem; font-family: sans-serif;\n"
        "  line-height: 1.4; color: var(--texto); background: var(--fondo); }\n"
        "a { color: var(--enlace); }\n"
        "h1, h2 { overflow-wrap: anywhere; }\n"
        "header, footer { margin: 1rem 0; }\n"
        "header { display: flex; flex-wrap: wrap; align-items: center; gap: 0.5rem 1rem; }\n"
        "header .migas { flex: 1 1 auto; }\n"
        "footer { border-top: 1px solid var(--borde); font-size: 0.9rem; }\n"
        "/* The skip link shows when the keyboard reaches it. */\n"
        ".saltar { position: absolute; left: -100vw; }\n"
        ".saltar:focus { position: static; }\n"
        "button { font: inherit; color: var(--texto); background: var(--fondo);\n"
        "  border: 1px solid var(--tenue); border-radius: 0.2rem; cursor: pointer; }\n"
        "input { font: inherit; color: var(--texto); background: var(--fondo);\n"
        "  border: 1px solid var(--tenue); }\n"
        ".caja { margin: 0; }\n"
        ".pasos { display: flex; flex-wrap: wrap; justify-content: space-between; gap: 0.5rem;\n"
        "  margin: 0.5rem 0; }\n"
        ".nada, .cuenta { color: var(--tenue); }\n"
        "/* The subject's index beside the topic on a wide screen, above it and\n"
        "   folded on a narrow one. */\n"
        ".lateral ol { margin: 0.25rem 0; padding-left: 3rem; max-height: 70vh; overflow-y: "
        "auto; }\n"
        ".lateral a[aria-current] { font-weight: bold; }\n"
        "@media (min-width: 72rem) {\n"
        "  body { max-width: 80rem; }\n"
        "  .marco { display: grid; grid-template-columns: 18rem minmax(0, 1fr); gap: 2rem; }\n"
        "  .lateral details { position: sticky; top: 0; }\n"
        "}\n"
        ".ejemplos { position: relative; }\n"
        ".copiar { position: absolute; right: 0.5rem; margin-top: 0.5rem; font-size: 0.85rem; }\n"
        "/* 64 columns never wrap: on a narrow screen the text scrolls sideways. */\n"
        "pre.texto { white-space: pre; overflow-x: auto; max-width: 100%; box-sizing: border-box;\n"
        "  margin: 0.5rem 0; padding: 0.5rem 1ch; line-height: 1.25; border: 1px solid "
        "var(--borde);\n"
        "  font-family: " +
        mono +
        ";\n  font-size: 1rem; }\n"
        "pre.texto .c9 { font-weight: bold; }\n"
        "pre.texto a { color: inherit; text-decoration: underline; }\n"
        "pre.texto > .l > a { color: var(--enlace); }\n"
        "#resultados code { display: block; white-space: pre; overflow-x: auto;\n"
        "  font-family: " +
        mono +
        "; }\n"
        "#resultados li { margin-bottom: 0.5rem; }\n";
    css += runRules("", kLight);
    css += "@media (prefers-color-scheme: dark) {\n" +
           runRules(":root:not([data-tema=\"vga\"]) ", kDark) + "}\n";
    css += vgaRules("html[data-tema=\"vga\"] ");
    css +=
        "@media print {\n"
        "  header, footer, .pasos, .filtro, .lateral, .copiar, .saltar { display: none; }\n"
        "  body { max-width: none; padding: 0; }\n"
        "  .marco { display: block; }\n"
        "  a { color: #000000; text-decoration: none; }\n"
        "  pre.texto, html[data-tema=\"vga\"] pre.texto { white-space: pre-wrap; overflow: "
        "visible;\n"
        "    color: #000000;"
        "    background: #FFFFFF; border: 1px solid #000000; }\n"
        "  pre.texto span { print-color-adjust: exact; -webkit-print-color-adjust: exact; }\n"
        "}\n";
    return css;
}

std::string siteScript() {
    return std::string(kSiteScript, kSiteScriptSize);
}

}  // namespace dorvan
