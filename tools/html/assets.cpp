#include "assets.hpp"

#include "markup.hpp"
#include "runtime/console/console.hpp"

namespace dorvan {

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

std::string styleSheet() {
    std::string css =
        "/* The text of a topic in the viewer's colours; the rest of the page plain. */\n"
        "html { color-scheme: light; }\n"
        "body { margin: 0 auto; max-width: 52rem; padding: 0 1rem; font-family: sans-serif;\n"
        "  line-height: 1.4; color: #000000; background: #FFFFFF; }\n"
        "h1, h2 { overflow-wrap: anywhere; }\n"
        "header, footer { margin: 1rem 0; }\n"
        "footer { border-top: 1px solid #AAAAAA; font-size: 0.9rem; }\n"
        ".pasos { display: flex; flex-wrap: wrap; justify-content: space-between; gap: 0.5rem;\n"
        "  margin: 0.5rem 0; }\n"
        ".nada { color: #555555; }\n"
        ".cuenta { color: #555555; }\n"
        "/* 64 columns never wrap: on a narrow screen the text scrolls sideways. */\n"
        "pre.texto { white-space: pre; overflow-x: auto; max-width: 100%; box-sizing: border-box;\n"
        "  margin: 0.5rem 0; padding: 0.5rem 1ch; line-height: 1.25;\n"
        "  font-family: \"DejaVu Sans Mono\", \"Liberation Mono\", \"Courier New\", monospace;\n"
        "  font-size: 1rem; " +
        colours(runColour('\0')) +
        " }\n"
        "/* The line a search found, as the viewer's highlighted bar. */\n"
        "pre.texto .l:target, pre.texto .l:target span { " +
        colours("W+/N") +
        " }\n"
        "#resultados code { display: block; white-space: pre; overflow-x: auto;\n"
        "  font-family: \"DejaVu Sans Mono\", \"Liberation Mono\", \"Courier New\", monospace; }\n"
        "#resultados li { margin-bottom: 0.5rem; }\n";
    for (char c = '1'; c <= '9'; ++c)
        css += "." + runClass(c) + " { " + colours(runColour(c)) + " }\n";
    css +=
        "@media print {\n"
        "  header, footer, .pasos, .filtro { display: none; }\n"
        "  body { max-width: none; padding: 0; }\n"
        "  a { color: #000000; text-decoration: none; }\n"
        "  pre.texto { white-space: pre-wrap; overflow: visible; color: #000000;\n"
        "    background: #FFFFFF; border: 1px solid #000000; }\n"
        "  pre.texto span { print-color-adjust: exact; -webkit-print-color-adjust: exact; }\n"
        "}\n";
    return css;
}

std::string siteScript() {
    return R"JS(// Type-ahead filtering of a subject's index and the search page.
// Without scripts every page but the search still reads.
(function () {
  "use strict";

  // Case and accents aside; the tilde of the n stays.
  function fold(s) {
    return s.toLowerCase().normalize("NFD").replace(/n\u0303/g, "\u00f1")
        .replace(/[\u0300-\u036f]/g, "");
  }
  function hasCapital(s) { return s !== s.toLowerCase(); }

  function setUpFilter(list) {
    var box = document.getElementById("filtro");
    var none = document.getElementById("ninguno");
    var items = Array.prototype.slice.call(list.getElementsByTagName("li"));
    var keys = items.map(function (li) { return fold(li.textContent); });
    box.parentNode.hidden = false;
    box.addEventListener("input", function () {
      var want = fold(box.value.trim());
      var shown = 0;
      items.forEach(function (li, i) {
        var on = keys[i].indexOf(want) >= 0;
        li.hidden = !on;
        if (on) shown++;
      });
      none.hidden = shown > 0;
    });
    box.addEventListener("keydown", function (ev) {
      if (ev.key !== "Enter") return;
      for (var i = 0; i < items.length; i++) {
        if (!items[i].hidden) {
          ev.preventDefault();
          window.location.href = items[i].getElementsByTagName("a")[0].href;
          return;
        }
      }
    });
  }

  // Every line holding the text: [{topic, line (from 1), text}].
  var lines = null, foldedLines = null;
  function search(index, text) {
    if (!lines) {
      lines = index.x.map(function (t) { return t.split("\n"); });
      foldedLines = lines.map(function (ls) { return ls.map(fold); });
    }
    var hits = [];
    if (text === "") return hits;
    var exact = hasCapital(text);
    var want = exact ? text : fold(text);
    var pool = exact ? lines : foldedLines;
    for (var t = 0; t < pool.length; t++) {
      var ls = pool[t];
      for (var l = 0; l < ls.length; l++)
        if (ls[l].indexOf(want) >= 0) hits.push({topic: t, line: l + 1, text: lines[t][l]});
    }
    return hits;
  }

  var kShown = 200;
  function show(index, text) {
    var status = document.getElementById("estado");
    var list = document.getElementById("resultados");
    while (list.firstChild) list.removeChild(list.firstChild);
    if (text === "") { status.textContent = ""; return; }
    var hits = search(index, text);
    var topics = {};
    hits.forEach(function (h) { topics[h.topic] = true; });
    var nTopics = Object.keys(topics).length;
    if (hits.length === 0) {
      status.textContent = "La expresión \u00ab" + text + "\u00bb no existe en ningún tema.";
      return;
    }
    status.textContent = hits.length + (hits.length === 1 ? " línea" : " líneas") + " en " +
        nTopics + (nTopics === 1 ? " tema" : " temas") +
        (hits.length > kShown ? "; se muestran las " + kShown + " primeras." : ".");
    hits.slice(0, kShown).forEach(function (h) {
      var topic = index.t[h.topic];
      var subject = index.m[topic[0]];
      var li = document.createElement("li");
      var a = document.createElement("a");
      a.href = subject[0] + "/" + topic[1] + ".html#l" + h.line;
      a.textContent = subject[1] + " \u203a " + topic[2];
      li.appendChild(a);
      li.appendChild(document.createTextNode(", línea " + h.line));
      var code = document.createElement("code");
      code.textContent = h.text;
      li.appendChild(code);
      list.appendChild(li);
    });
  }

  function setUpSearch(form) {
    var index = window.DORVAN_INDICE;
    var box = document.getElementById("q");
    var params = new URLSearchParams(window.location.search);
    box.value = params.get("q") || "";
    form.addEventListener("submit", function (ev) {
      ev.preventDefault();
      show(index, box.value.trim());
      // The address names the search, so it can be kept or passed on.
      try {
        history.replaceState(null, "", "?q=" + encodeURIComponent(box.value.trim()));
      } catch (e) { /* some browsers refuse it for local files */ }
    });
    show(index, box.value.trim());
  }

  window.dorvanSearch = function (text) { return search(window.DORVAN_INDICE, text); };

  var list = document.getElementById("temas");
  if (list) setUpFilter(list);
  var form = document.getElementById("buscador");
  if (form && window.DORVAN_INDICE) setUpSearch(form);
})();
)JS";
}

}  // namespace dorvan
