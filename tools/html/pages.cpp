#include "pages.hpp"

#include <algorithm>

#include "markup.hpp"
#include "runtime/codepage/codepage.hpp"
#include "runtime/tables/tables.hpp"
#include "search_index.hpp"
#include "subjects.hpp"
#include "text_links.hpp"
#include "topic_lines.hpp"

namespace dorvan {

namespace {

// What frames every page. up: "" for pages at the top, "../" for the
// pages of a subject; side: the subject's index beside a topic, or "".
struct Frame {
    std::string up;
    std::string crumbs;
    std::string side;
    std::string scripts;
    bool searchBox = true;
};

std::string document(const std::string& title, const Frame& f, const std::string& body) {
    std::string box;
    if (f.searchBox)
        box = "<form class=\"caja\" role=\"search\" action=\"" + f.up +
              "buscar.html\" method=\"get\">"
              "<label for=\"caja\">Buscar:</label> <input type=\"search\" id=\"caja\" name=\"q\" "
              "maxlength=\"64\"> <button type=\"submit\">Buscar</button></form>\n";
    std::string main = "<main id=\"contenido\">\n" + body + "</main>\n";
    if (!f.side.empty()) main = "<div class=\"marco\">\n" + f.side + main + "</div>\n";
    return "<!DOCTYPE html>\n"
           "<html lang=\"es\">\n"
           "<head>\n"
           "<meta charset=\"utf-8\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
           "<title>" +
           title +
           "</title>\n"
           "<link rel=\"stylesheet\" href=\"" +
           f.up +
           "estilo.css\">\n"
           // In the head, so a chosen theme is there before the page is drawn.
           "<script src=\"" +
           f.up +
           "dorvan.js\"></script>\n"
           "</head>\n"
           "<body>\n"
           "<a class=\"saltar\" href=\"#contenido\">Saltar al contenido</a>\n"
           "<header>\n<nav class=\"migas\" aria-label=\"Ruta\"><a href=\"" +
           f.up + "index.html\">DORVAN</a>" + f.crumbs +
           " <span class=\"sep\">|</span> <a href=\"" + f.up + "buscar.html\">Buscar</a></nav>\n" +
           box +
           "<button type=\"button\" id=\"tema\" aria-pressed=\"false\" hidden>Colores del "
           "programa</button>\n"
           "</header>\n" +
           main +
           "<footer>\n<p>DORVAN, curso de CA-Clipper 5.2. Edición web generada a partir de "
           "las mismas fuentes que las tablas del programa.</p>\n</footer>\n" +
           f.scripts + "</body>\n</html>\n";
}

std::string title(const HelpTopic& t) {
    return htmlText(trimmedTitle(t.titulo));
}

std::string subjectList(const std::vector<SiteSubject>& subjects, const std::string& group) {
    std::string out = "<ul class=\"materias\">\n";
    for (const auto& s : subjects) {
        if (s.group != group) continue;
        out += "<li><a href=\"" + s.table + "/index.html\">" + htmlEscape(s.label) +
               "</a> <span class=\"cuenta\">(" + std::to_string(s.source->topics.size()) +
               (s.source->topics.size() == 1 ? " tema" : " temas") + ")</span></li>\n";
    }
    return out + "</ul>\n";
}

// Previous, index and next links of topic k; above and below the text,
// each with its own name, as two landmarks need.
std::string steps(const SiteSubject& s, size_t k, const char* where) {
    const auto& topics = s.source->topics;
    std::string out = "<nav class=\"pasos\" aria-label=\"Temas anterior y siguiente, " +
                      std::string(where) + "\">";
    if (k > 0)
        out += "<a rel=\"prev\" href=\"" + s.addresses[k - 1] + ".html\">&laquo; " +
               title(topics[k - 1]) + "</a>";
    else
        out += "<span class=\"nada\">&laquo; (primer tema)</span>";
    out += " <a href=\"index.html\">Índice</a> ";
    if (k + 1 < topics.size())
        out += "<a rel=\"next\" href=\"" + s.addresses[k + 1] + ".html\">" + title(topics[k + 1]) +
               " &raquo;</a>";
    else
        out += "<span class=\"nada\">(último tema) &raquo;</span>";
    return out + "</nav>\n";
}

}  // namespace

std::string homePage(const std::vector<SiteSubject>& subjects) {
    std::string body =
        "<h1>DORVAN: curso de CA-Clipper 5.2</h1>\n"
        "<p>Lecciones y referencia de programación en CA-Clipper 5.2, con el mismo texto que "
        "el programa; sus colores, con el botón «Colores del programa».</p>\n";
    // The groups as the menus have them; the manual under its own heading.
    std::vector<std::string> groups;
    for (const auto& s : subjects)
        if (std::find(groups.begin(), groups.end(), s.group) == groups.end())
            groups.push_back(s.group);
    for (const auto& g : groups)
        body += "<h2>" + (g == "?" ? std::string("Manual del programa") : htmlEscape(g)) +
                "</h2>\n" + subjectList(subjects, g);
    body += "<p><a href=\"buscar.html\">Buscar un texto en todos los temas</a></p>\n";
    return document("DORVAN: curso de CA-Clipper 5.2", Frame{}, body);
}

std::string subjectPage(const SiteSubject& s) {
    std::string body = "<h1>" + htmlEscape(s.label) + "</h1>\n";
    body +=
        "<p class=\"filtro\" hidden><label for=\"filtro\">Filtrar los temas:</label> "
        "<input type=\"search\" id=\"filtro\" autocomplete=\"off\"></p>\n";
    body += "<h2>Índice de Materias</h2>\n<ol id=\"temas\">\n";
    const auto& topics = s.source->topics;
    for (size_t k = 0; k < topics.size(); ++k)
        body += "<li><a href=\"" + s.addresses[k] + ".html\">" + title(topics[k]) + "</a></li>\n";
    body += "</ol>\n<p id=\"ninguno\" hidden>Ningún tema contiene ese texto.</p>\n";
    Frame f;
    f.up = "../";
    f.crumbs = " &rsaquo; <span>" + htmlEscape(s.label) + "</span>";
    return document(htmlEscape(s.label) + " - DORVAN", f, body);
}

namespace {

// A line of an example: a code run and nothing else but blanks.
bool isExampleLine(const std::string& cLine) {
    bool code = false;
    for (const auto& r : splitRuns(cLine)) {
        if (r.code == '4')
            code = true;
        else if (r.text.find_first_not_of(' ') != std::string::npos)
            return false;
    }
    return code;
}

}  // namespace

std::string topicPage(const SiteReferences& refs, size_t si, size_t k) {
    const SiteSubject& s = refs.subjects()[si];
    const HelpTopic& t = s.source->topics[k];
    std::string body = "<h1>" + title(t) + "</h1>\n" + steps(s, k, "arriba");
    body += "<div class=\"ejemplos\">\n<pre class=\"texto\">";
    auto lines = memoLines(t.texto);
    TextLinker linker(refs, {si, k});
    bool inExample = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        bool example = isExampleLine(lines[i]);
        if (inExample && !example) body += "</span>";
        if (i) body += "\n";
        // Consecutive lines of code make one example, with its copy button.
        if (example && !inExample) body += "<span class=\"ejemplo\">";
        inExample = example;
        std::string html = linker.lineHtml(lines[i]);
        // Empty lines need no anchor: a search never lands on them.
        if (!html.empty())
            body += "<span class=\"l\" id=\"l" + std::to_string(i + 1) + "\">" + html + "</span>";
    }
    if (inExample) body += "</span>";
    body += "</pre>\n</div>\n";
    auto rel = refs.related(si, k);
    if (!rel.empty()) {
        body += "<section class=\"ademas\">\n<h2>Temas relacionados</h2>\n<ul>\n";
        for (const auto& r : rel) {
            const auto& other = refs.subjects()[r.subject];
            std::string label = title(other.source->topics[r.topic]);
            if (r.subject != si) label = htmlEscape(other.label) + ": " + label;
            body += "<li><a href=\"" + refs.href(si, r) + "\">" + label + "</a></li>\n";
        }
        body += "</ul>\n</section>\n";
    }
    body += steps(s, k, "abajo");
    Frame f;
    f.up = "../";
    f.crumbs = " &rsaquo; <a href=\"index.html\">" + htmlEscape(s.label) + "</a>";
    // Without scripts the index beside the topic is a link to the index.
    f.side =
        "<nav class=\"lateral\" aria-label=\"Temas de la materia\">\n"
        "<details id=\"lateral\" data-tema=\"" +
        s.addresses[k] + "\">\n<summary>Temas de " + htmlEscape(s.label) +
        "</summary>\n<ol>\n<li><a href=\"index.html\">Índice de Materias</a></li>\n</ol>\n"
        "</details>\n</nav>\n";
    f.scripts = "<script src=\"temas.js\"></script>\n";
    return document(title(t) + " - " + htmlEscape(s.label) + " - DORVAN", f, body);
}

std::string searchPage() {
    std::string body =
        "<h1>Buscar en el curso</h1>\n"
        "<form id=\"buscador\" action=\"buscar.html\" method=\"get\" role=\"search\">\n"
        "<p><label for=\"q\">Texto:</label> <input type=\"search\" id=\"q\" name=\"q\" "
        "maxlength=\"64\"> <button type=\"submit\">Buscar</button></p>\n"
        "</form>\n"
        "<p class=\"ayuda\">Un texto sin mayúsculas se encuentra sin distinguir mayúsculas ni "
        "acentos (la ñ sigue siendo distinta de la n); con alguna mayúscula, tal como se "
        "escribe.</p>\n"
        "<noscript><p>La búsqueda necesita JavaScript; los índices de cada materia se leen "
        "sin él.</p></noscript>\n"
        "<p id=\"estado\" aria-live=\"polite\"></p>\n"
        "<ol id=\"resultados\"></ol>\n";
    Frame f;
    f.searchBox = false;
    f.scripts = "<script src=\"indice.js\"></script>\n";
    return document("Buscar - DORVAN", f, body);
}

std::string subjectTopicsScript(const SiteSubject& s) {
    std::string out = "// The topics of " + s.table +
                      ", for the index beside each topic.\nvar DORVAN_TEMAS = [\n";
    const auto& topics = s.source->topics;
    for (size_t k = 0; k < topics.size(); ++k) {
        if (k) out += ",\n";
        out += "[" + jsString(s.addresses[k]) + "," +
               jsString(cp437ToUtf8(trimmedTitle(topics[k].titulo))) + "]";
    }
    return out + "];\n";
}

std::string movedPage(const std::string& up, const std::string& titleHtml,
                      const std::string& href) {
    std::string body = "<h1>" + titleHtml +
                       "</h1>\n<p>Este tema tiene ahora otra dirección: <a id=\"destino\" href=\"" +
                       htmlEscape(href) + "\">" + titleHtml + "</a>.</p>\n";
    Frame f;
    f.up = up;
    std::string page = document(titleHtml + " - DORVAN", f, body);
    // Without scripts the refresh sends the reader on; the script keeps the
    // line the old link named.
    std::string refresh =
        "<meta http-equiv=\"refresh\" content=\"0; url=" + htmlEscape(href) + "\">\n";
    page.insert(page.find("<title>"), refresh);
    return page;
}

}  // namespace dorvan
