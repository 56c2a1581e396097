#include "pages.hpp"

#include <algorithm>
#include <sstream>

#include "markup.hpp"
#include "runtime/codepage/codepage.hpp"
#include "runtime/tables/tables.hpp"
#include "subjects.hpp"
#include "topic_lines.hpp"

namespace dorvan {

namespace {

// up: "" for pages at the top, "../" for the pages of a subject.
std::string document(const std::string& title, const std::string& up, const std::string& crumbs,
                     const std::string& body, const std::string& scripts) {
    return "<!DOCTYPE html>\n"
           "<html lang=\"es\">\n"
           "<head>\n"
           "<meta charset=\"utf-8\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
           "<title>" +
           title +
           "</title>\n"
           "<link rel=\"stylesheet\" href=\"" +
           up +
           "estilo.css\">\n"
           "</head>\n"
           "<body>\n"
           "<header>\n<nav class=\"migas\" aria-label=\"Ruta\"><a href=\"" +
           up + "index.html\">DORVAN</a>" + crumbs + " <span class=\"sep\">|</span> <a href=\"" +
           up +
           "buscar.html\">Buscar</a></nav>\n</header>\n"
           "<main>\n" +
           body +
           "</main>\n"
           "<footer>\n<p>DORVAN, curso de CA-Clipper 5.2. Edición web generada a partir de "
           "las mismas fuentes que las tablas del programa.</p>\n</footer>\n" +
           scripts + "</body>\n</html>\n";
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

// Previous, index and next links of topic k.
std::string steps(const SiteSubject& s, size_t k) {
    const auto& topics = s.source->topics;
    std::string out = "<nav class=\"pasos\" aria-label=\"Temas\">";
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

// The related titles of a topic, each the first topic with that title.
std::vector<size_t> related(const SiteSubject& s, size_t k) {
    std::vector<size_t> out;
    const auto& topics = s.source->topics;
    std::stringstream parts(topics[k].ademas);
    std::string part;
    while (std::getline(parts, part, ',')) {
        std::string key = titleKey(part);
        for (size_t i = 0; i < topics.size(); ++i) {
            if (titleKey(topics[i].titulo) == key) {
                out.push_back(i);
                break;
            }
        }
    }
    return out;
}

}  // namespace

std::string homePage(const std::vector<SiteSubject>& subjects) {
    std::string body =
        "<h1>DORVAN: curso de CA-Clipper 5.2</h1>\n"
        "<p>Lecciones y referencia de programación en CA-Clipper 5.2, con el mismo texto y "
        "los mismos colores que el programa.</p>\n";
    // The groups as the menus have them; the manual under its own heading.
    std::vector<std::string> groups;
    for (const auto& s : subjects)
        if (std::find(groups.begin(), groups.end(), s.group) == groups.end())
            groups.push_back(s.group);
    for (const auto& g : groups)
        body += "<h2>" + (g == "?" ? std::string("Manual del programa") : htmlEscape(g)) +
                "</h2>\n" + subjectList(subjects, g);
    body += "<p><a href=\"buscar.html\">Buscar un texto en todos los temas</a></p>\n";
    return document("DORVAN: curso de CA-Clipper 5.2", "", "", body, "");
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
    std::string crumbs = " &rsaquo; <span>" + htmlEscape(s.label) + "</span>";
    return document(htmlEscape(s.label) + " - DORVAN", "../", crumbs, body,
                    "<script src=\"../dorvan.js\"></script>\n");
}

std::string topicPage(const SiteSubject& s, size_t k) {
    const HelpTopic& t = s.source->topics[k];
    std::string body = "<h1>" + title(t) + "</h1>\n" + steps(s, k);
    body += "<pre class=\"texto\">";
    auto lines = memoLines(t.texto);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) body += "\n";
        std::string html = lineHtml(lines[i]);
        // Empty lines need no anchor: a search never lands on them.
        if (!html.empty())
            body += "<span class=\"l\" id=\"l" + std::to_string(i + 1) + "\">" + html + "</span>";
    }
    body += "</pre>\n";
    auto rel = related(s, k);
    if (!rel.empty()) {
        body += "<section class=\"ademas\">\n<h2>Temas relacionados</h2>\n<ul>\n";
        for (size_t r : rel)
            body += "<li><a href=\"" + s.addresses[r] + ".html\">" + title(s.source->topics[r]) +
                    "</a></li>\n";
        body += "</ul>\n</section>\n";
    }
    body += steps(s, k);
    std::string crumbs = " &rsaquo; <a href=\"index.html\">" + htmlEscape(s.label) + "</a>";
    return document(title(t) + " - " + htmlEscape(s.label) + " - DORVAN", "../", crumbs, body, "");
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
    return document("Buscar - DORVAN", "", "", body,
                    "<script src=\"indice.js\"></script>\n<script src=\"dorvan.js\"></script>\n");
}

}  // namespace dorvan
