// The web edition's script: the colour theme, the type-ahead filter of a
// subject's index, the search page, the subject's index beside a topic and
// the copy buttons of the examples. Without scripts every page but the
// search reads, in the reading theme.
(function () {
  "use strict";

  // The theme is set before the page is drawn, so a reader who chose the
  // program's colours never sees the other theme flash by.
  var kThemeKey = "dorvan-tema";
  function storedTheme() {
    try { return window.localStorage.getItem(kThemeKey); } catch (e) { return null; }
  }
  function applyTheme(name) {
    if (name === "vga") document.documentElement.setAttribute("data-tema", "vga");
    else document.documentElement.removeAttribute("data-tema");
  }
  applyTheme(storedTheme());

  function setUpThemeSwitch(button) {
    function show() {
      var vga = document.documentElement.getAttribute("data-tema") === "vga";
      button.setAttribute("aria-pressed", vga ? "true" : "false");
    }
    button.hidden = false;
    show();
    button.addEventListener("click", function () {
      var vga = document.documentElement.getAttribute("data-tema") !== "vga";
      applyTheme(vga ? "vga" : "lectura");
      try { window.localStorage.setItem(kThemeKey, vga ? "vga" : "lectura"); } catch (e) { /* private mode */ }
      show();
    });
  }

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

  // The subject's topics beside the one being read: open on a wide screen,
  // folded away on a narrow one.
  function setUpSideIndex(side, topics) {
    var list = side.querySelector("ol");
    var here = side.getAttribute("data-tema");
    while (list.firstChild) list.removeChild(list.firstChild);
    var current = null;
    topics.forEach(function (t) {
      var li = document.createElement("li");
      var a = document.createElement("a");
      a.href = t[0] + ".html";
      a.textContent = t[1];
      if (t[0] === here) {
        a.setAttribute("aria-current", "page");
        current = a;
      }
      li.appendChild(a);
      list.appendChild(li);
    });
    var wide = window.matchMedia("(min-width: 72rem)");
    side.open = wide.matches;
    if (current && side.open) {
      var box = list;
      box.scrollTop = Math.max(0, current.offsetTop - box.offsetTop - box.clientHeight / 3);
    }
  }

  // An example as the reader would type it: no markup, no trailing blanks
  // and without the margin its lines share.
  function exampleText(block) {
    var ls = block.textContent.split("\n").map(function (l) { return l.replace(/\s+$/, ""); });
    var margin = Infinity;
    ls.forEach(function (l) {
      if (l !== "") margin = Math.min(margin, l.length - l.replace(/^ +/, "").length);
    });
    if (margin === Infinity) margin = 0;
    return ls.map(function (l) { return l.slice(margin); }).join("\n");
  }

  function copyText(text) {
    if (navigator.clipboard && navigator.clipboard.writeText)
      return navigator.clipboard.writeText(text);
    return new Promise(function (resolve, reject) {
      var area = document.createElement("textarea");
      area.value = text;
      area.setAttribute("readonly", "");
      area.style.position = "fixed";
      area.style.opacity = "0";
      document.body.appendChild(area);
      area.select();
      var ok = false;
      try { ok = document.execCommand("copy"); } catch (e) { ok = false; }
      document.body.removeChild(area);
      if (ok) resolve(); else reject(new Error("copy refused"));
    });
  }

  function setUpCopyButtons(pre) {
    var blocks = pre.querySelectorAll(".ejemplo");
    Array.prototype.forEach.call(blocks, function (block, i) {
      var button = document.createElement("button");
      button.type = "button";
      button.className = "copiar";
      button.textContent = "Copiar";
      button.setAttribute("aria-label", "Copiar el ejemplo " + (i + 1));
      button.style.top = block.offsetTop + "px";
      button.addEventListener("click", function () {
        copyText(exampleText(block)).then(function () {
          button.textContent = "Copiado";
        }, function () {
          button.textContent = "No se pudo copiar";
        });
      });
      pre.parentNode.insertBefore(button, pre);
    });
  }

  window.dorvanSearch = function (text) { return search(window.DORVAN_INDICE, text); };
  window.dorvanExampleText = exampleText;

  function setUp() {
    // A page left at an old address: on to the topic, at the same line.
    var moved = document.getElementById("destino");
    if (moved && document.querySelector("meta[http-equiv=refresh]")) {
      window.location.replace(moved.href + window.location.hash);
      return;
    }
    var button = document.getElementById("tema");
    if (button) setUpThemeSwitch(button);
    var list = document.getElementById("temas");
    if (list) setUpFilter(list);
    var form = document.getElementById("buscador");
    if (form && window.DORVAN_INDICE) setUpSearch(form);
    var side = document.getElementById("lateral");
    if (side && window.DORVAN_TEMAS) setUpSideIndex(side, window.DORVAN_TEMAS);
    var pre = document.querySelector("pre.texto");
    if (pre) setUpCopyButtons(pre);
  }
  if (document.readyState === "loading") document.addEventListener("DOMContentLoaded", setUp);
  else setUp();
})();
