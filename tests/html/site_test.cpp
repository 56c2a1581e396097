// The site as a whole: addresses, menu order, checked links, refusals and
// the same bytes from the same sources.
#include "html/site.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "html/addresses.hpp"
#include "html/docset.hpp"
#include "html/redirects.hpp"
#include "html/references.hpp"
#include "html/search_index.hpp"
#include "html/subjects.hpp"
#include "html/text_links.hpp"
#include "runtime/codepage/codepage.hpp"
#include "shell/mainmenu.hpp"

namespace fs = std::filesystem;

namespace dorvan {
namespace {

const std::string kFixture = std::string(DORVAN_HTML_TEST_DIR) + "/fixture";

class TempDir {
public:
    TempDir() {
        char t[] = "/tmp/dorvan-html-XXXXXX";
        path = mkdtemp(t);
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    std::string path;
};

std::string bytesOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void put(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

std::vector<HelpSource> load(const std::string& dataDir) {
    auto sources = findHelpSources(dataDir);
    Diagnostics d;
    for (auto& s : sources) readHelpSource(s, d);
    EXPECT_TRUE(d.ok()) << (d.errors.empty() ? "" : d.errors[0]);
    return sources;
}

// Runs the tool; its exit status and what it wrote on standard error.
int runTool(const std::string& args, std::string& err) {
    std::string cmd = std::string(DORVAN_BINARY_DIR) + "/dorvan-data " + args + " 2>&1 >/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    err.clear();
    char buf[256];
    while (p && fgets(buf, sizeof buf, p)) err += buf;
    int st = p ? pclose(p) : -1;
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

TEST(Addresses, FromTitles) {
    const std::pair<const char*, const char*> cases[] = {
        {"USE", "use"},
        {"SET EXCLUSIVE", "set-exclusive"},
        {"Introducci\xA2n a la programaci\xA2n", "introduccion-a-la-programacion"},
        {"#command", "command"},
        {"  DBEVAL()  ", "dbeval"},
        {"A--B__c", "a-b-c"},
        {"A\xA4o y se\xA4"
         "al \x90xito \x9A",
         "ano-y-senal-exito-u"},
        {"?", "tema"},
        {"\xA8?", "tema"},
        {"TBrowse / TBColumn", "tbrowse-tbcolumn"},
        {"@", "tema"},
    };
    for (auto [title, slug] : cases) EXPECT_EQ(titleSlug(title), slug) << title;
}

TEST(Addresses, EntriesByTheirNames) {
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"FUNCIONS", "TRANSFORM() Da formato a un valor con una plantilla", "transform"},
        {"FUNCIONS", "DBEDIT()", "dbedit"},
        {"FUNCIONS", "C\xA2mo leer esta referencia", "como-leer-esta-referencia"},
        {"COMANDOS", "SET RELATION", "set-relation"},
        {"COMANDOS", "@...SAY", "arroba-say"},
        {"COMANDOS", "?", "interrogacion"},
        {"COMANDOS", "??", "interrogacion-interrogacion"},
        {"COMANDOS", "FOR...NEXT", "for-next"},
        {"COMANDOS", "#command", "command"},
        // Lessons keep their titles' addresses, "()" or not.
        {"HELPCLIP", "DBEDIT() en una lecci\xA2n", "dbedit-en-una-leccion"},
        {"HELPCLIP", "?", "tema"},
    };
    for (auto [table, title, slug] : cases) EXPECT_EQ(entrySlug(table, title), slug) << title;
}

TEST(Addresses, CollisionsTakeSuffixesInRecordOrder) {
    std::vector<std::string> titles{"USE", "use", "Index", "?", "\xA8?", "use-2", "USE "};
    EXPECT_EQ(topicAddresses("HELPCLIP", titles),
              (std::vector<std::string>{"use", "use-2", "index-2", "tema", "tema-2", "use-2-2",
                                        "use-3"}));
}

// The label of a menu item without its hot key marker, number and blanks.
std::string itemText(const MenuItem& m) {
    std::string s = cp850ToUtf8(m.label);
    if (auto dash = s.find(" - "); dash != std::string::npos) s = s.substr(dash + 3);
    std::erase(s, '^');
    while (!s.empty() && s.front() == ' ') s.erase(0, 1);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

TEST(Subjects, InTheProgramsMenuOrder) {
    MainMenu menu = buildMainMenu();
    ASSERT_EQ(menu.bar.size(), 6u);
    // Lessons, syntax, and the manual as the first item of the last pull-down.
    std::vector<std::pair<std::string, std::string>> fromMenu;
    for (size_t bar : {1u, 2u})
        for (const auto& it : *menu.pulldowns[bar])
            fromMenu.emplace_back(itemText(menu.bar[bar]), itemText(it));
    fromMenu.emplace_back(itemText(menu.bar[5]), itemText((*menu.pulldowns[5])[0]));
    std::vector<std::pair<std::string, std::string>> ours;
    for (const auto& s : menuSubjects()) ours.emplace_back(s.group, s.label);
    EXPECT_EQ(ours, fromMenu);
    EXPECT_STREQ(menuSubjects().back().table, kManualTable);
}

TEST(Site, SubjectsInMenuOrderOthersAfter) {
    TempDir dir;
    put(fs::path(dir.path) / "help/ZETA.txt", "@topic Z\nz\n");
    put(fs::path(dir.path) / "help/DORVAN.txt", "@topic Manual\nm\n");
    put(fs::path(dir.path) / "help/ALFA.txt", "@topic A\na\n");
    put(fs::path(dir.path) / "help/COMANDOS.txt", "@topic USE\nu\n");
    put(fs::path(dir.path) / "help/HELPCLIP.txt", "@topic Uno\nu\n");
    auto sources = load(dir.path);
    std::vector<std::string> order;
    for (const auto& s : siteSubjects(sources)) order.push_back(s.table);
    EXPECT_EQ(order, (std::vector<std::string>{"HELPCLIP", "COMANDOS", "DORVAN", "ALFA", "ZETA"}));
    auto home = buildSite(sources)["index.html"];
    EXPECT_LT(home.find("HELPCLIP/index.html"), home.find("COMANDOS/index.html"));
    EXPECT_LT(home.find("COMANDOS/index.html"), home.find("Manual del programa"));
    EXPECT_LT(home.find("Manual del programa"), home.find("DORVAN/index.html"));
    EXPECT_LT(home.find("DORVAN/index.html"), home.find("ALFA/index.html"));
}

TEST(Site, PagesOfTheFixture) {
    auto sources = load(kFixture);
    SiteFiles site = buildSite(sources);
    EXPECT_TRUE(checkLinks(site).empty());
    for (const char* p :
         {"index.html", "buscar.html", "estilo.css", "dorvan.js", "indice.js",
          "HELPCLIP/index.html", "HELPCLIP/introduccion.html", "HELPCLIP/bucles-y-condiciones.html",
          "COMANDOS/use.html", "COMANDOS/set-exclusive.html", "COMANDOS/interrogacion.html",
          "COMANDOS/interrogacion-2.html", "DORVAN/como-usar-el-programa.html"})
        EXPECT_TRUE(site.count(p)) << p;
    const std::string& use = site["COMANDOS/use.html"];
    EXPECT_NE(use.find("<html lang=\"es\">"), std::string::npos);
    // Related topics, by title, to their pages; the first topic has no previous one.
    EXPECT_NE(use.find("<li><a href=\"set-exclusive.html\">SET EXCLUSIVE</a></li>"),
              std::string::npos);
    EXPECT_NE(use.find("<li><a href=\"interrogacion-2.html\">¿?</a></li>"), std::string::npos);
    EXPECT_NE(use.find("rel=\"next\" href=\"set-exclusive.html\""), std::string::npos);
    EXPECT_EQ(use.find("rel=\"prev\""), std::string::npos);
    EXPECT_NE(use.find("<span class=\"l\" id=\"l2\"><span class=\"c8\"> USE [&lt;xcBaseDatos&gt;] "
                       "</span></span>"),
              std::string::npos);
    // Nothing is fetched from elsewhere.
    for (const auto& [path, bytes] : site) {
        EXPECT_EQ(bytes.find("http:"), std::string::npos) << path;
        EXPECT_EQ(bytes.find("https:"), std::string::npos) << path;
    }
    // The search index holds the visible text, not the markup.
    const std::string& index = site["indice.js"];
    EXPECT_NE(index.find("\" INTRODUCCION \\n\\nUn programa"), std::string::npos);
    EXPECT_EQ(index.find("^9"), std::string::npos);
}

TEST(Site, TitlesAndTextsAreEscaped) {
    TempDir dir;
    put(fs::path(dir.path) / "help/HELPCLIP.txt",
        "@topic <script>alert(1)</script>\n@see \"x\" & y\n^3<img src=x>^Z\n\n@topic \"x\" & "
        "y\nt\n");
    SiteFiles site = buildSite(load(dir.path));
    EXPECT_TRUE(checkLinks(site).empty());
    for (const auto& [path, bytes] : site) {
        if (path.ends_with(".js") || path.ends_with(".css")) continue;
        EXPECT_EQ(bytes.find("<script>alert"), std::string::npos) << path;
        EXPECT_EQ(bytes.find("<img"), std::string::npos) << path;
    }
    const std::string& topic = site["HELPCLIP/script-alert-1-script.html"];
    EXPECT_NE(topic.find("<h1>&lt;script&gt;alert(1)&lt;/script&gt;</h1>"), std::string::npos);
    EXPECT_NE(topic.find("<span class=\"c3\">&lt;img src=x&gt;</span>"), std::string::npos);
    EXPECT_NE(topic.find("<a href=\"x-y.html\">&quot;x&quot; &amp; y</a>"), std::string::npos);
    EXPECT_EQ(jsString("a\"b\\c\nd</script>ñ═"),
              "\"a\\\"b\\\\c\\nd\\u003C/script>\\u00F1\\u2550\"");
}

TEST(Site, LinkCheckFindsEveryBadLink) {
    SiteFiles site;
    site["index.html"] = "<a href=\"A/b.html#l2\">ok</a><a href=\"#top\">top</a><p id=\"top\">";
    site["A/b.html"] =
        "<span id=\"l2\"></span>"
        "<a href=\"../index.html\">ok</a>"
        "<a href=\"http://example.com/\">out</a>"
        "<a href=\"//example.com/x\">out</a>"
        "<a href=\"/etc/passwd\">out</a>"
        "<a href=\"../../x.html\">out</a>"
        "<a href=\"c.html\">missing</a>"
        "<a href=\"b.html#l9\">no anchor</a>"
        "<script src=\"javascript:alert(1)\"></script>";
    auto problems = checkLinks(site);
    std::vector<std::string> expected{
        "A/b.html: link outside the site: http://example.com/",
        "A/b.html: link outside the site: //example.com/x",
        "A/b.html: link outside the site: /etc/passwd",
        "A/b.html: link outside the site: ../../x.html",
        "A/b.html: link to a missing page: c.html",
        "A/b.html: link to a missing anchor: b.html#l9",
        "A/b.html: link outside the site: javascript:alert(1)",
    };
    EXPECT_EQ(problems, expected);
}

TEST(Site, TheToolRefusesAnUnresolvedRelatedTopic) {
    TempDir data, out;
    put(fs::path(data.path) / "help/HELPCLIP.txt",
        "@topic Uno\n@see Dos, Tres\nuno\n@topic Dos\ndos\n");
    std::string site = out.path + "/site";
    std::string err;
    EXPECT_EQ(runTool("html " + data.path + " " + site, err), 1);
    EXPECT_NE(
        err.find(data.path + "/help/HELPCLIP.txt:2: @see names no topic of HELPCLIP: \"Tres\""),
        std::string::npos)
        << err;
    EXPECT_FALSE(fs::exists(site));
}

TEST(Site, TheToolRefusesATableNameThatIsNoAddress) {
    TempDir data, out;
    put(fs::path(data.path) / "help/A\"B.txt", "@topic Uno\nuno\n");
    put(fs::path(data.path) / "help/OK_1.txt", "@topic Uno\nuno\n");
    std::string err;
    EXPECT_EQ(runTool("html " + data.path + " " + out.path + "/site", err), 1);
    EXPECT_NE(err.find(data.path + "/help/A\"B.txt: the table's name becomes a folder"),
              std::string::npos)
        << err;
    EXPECT_EQ(err.find("OK_1"), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(out.path + "/site"));
}

TEST(Site, WrittenWholeTheSameBytesEachTime) {
    TempDir out;
    std::string site = out.path + "/site";
    std::string err;
    ASSERT_EQ(runTool("html " + kFixture + " " + site, err), 0) << err;
    std::map<std::string, std::string> first;
    for (const auto& e : fs::recursive_directory_iterator(site))
        if (e.is_regular_file()) first[fs::relative(e.path(), site).string()] = bytesOf(e.path());
    EXPECT_TRUE(first.count(kSiteMarker));
    Diagnostics d;
    EXPECT_EQ(
        first.size(),
        buildSite(load(kFixture), readOldAddresses(kFixture + "/html-addresses.tsv", d)).size() +
            1);
    // A page left by an older build goes; everything else comes back the same.
    put(fs::path(site) / "HELPCLIP/viejo.html", "old");
    ASSERT_EQ(runTool("html " + kFixture + " " + site, err), 0) << err;
    std::map<std::string, std::string> second;
    for (const auto& e : fs::recursive_directory_iterator(site))
        if (e.is_regular_file()) second[fs::relative(e.path(), site).string()] = bytesOf(e.path());
    EXPECT_EQ(second, first);
    for (const auto& e : fs::directory_iterator(out.path))
        EXPECT_EQ(e.path().filename(), "site") << "left behind: " << e.path();
}

TEST(Site, AFolderHoldingOtherFilesIsLeftAlone) {
    TempDir out;
    put(fs::path(out.path) / "mine.txt", "keep");
    std::string err;
    EXPECT_EQ(runTool("html " + kFixture + " " + out.path, err), 1);
    EXPECT_NE(err.find("holds other files"), std::string::npos) << err;
    EXPECT_EQ(bytesOf(fs::path(out.path) / "mine.txt"), "keep");
    EXPECT_FALSE(fs::exists(fs::path(out.path) / "index.html"));
}

// The names a run mentions: [text, target title] for each, in order.
std::vector<std::pair<std::string, std::string>> mentioned(const SiteReferences& refs,
                                                           const std::string& utf8, bool coloured) {
    std::string text = CP850(utf8);
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& m : findMentions(refs, text, coloured)) {
        const auto& topic = refs.subjects()[m.target.subject].source->topics[m.target.topic];
        out.emplace_back(text.substr(m.begin, m.end - m.begin), cp850ToUtf8(topic.titulo));
    }
    return out;
}

TEST(Links, MentionsAndNearMisses) {
    auto sources = load(kFixture);
    auto subjects = siteSubjects(sources);
    SiteReferences refs(subjects);
    using M = std::vector<std::pair<std::string, std::string>>;
    const std::string dbedit = "DBEDIT() Examina registros en una ventana";
    const std::string upper = "UPPER() Convierte a may\u00fasculas";
    const std::tuple<const char*, bool, M> cases[] = {
        {"DBEDIT() examina", false, {{"DBEDIT", dbedit}}},
        {"dbedit(x) y Upper(c)", false, {{"dbedit", dbedit}, {"Upper", upper}}},
        {"DBEDIT () con un blanco", false, {}},
        {"MIDBEDIT() y DBEDITX()", false, {}},
        {"o:Eval() es un m\u00e9todo", true, {}},
        {"USE en prosa", false, {}},
        {" USE clientes", true, {{"USE", "USE"}}},
        {" Use := 1", true, {}},
        {" SET", true, {}},
        {" SET EXCLUSIVE OFF", true, {{"SET EXCLUSIVE", "SET EXCLUSIVE"}}},
        {" SET  EXCLUSIVE ON", true, {{"SET  EXCLUSIVE", "SET EXCLUSIVE"}}},
        {" ? \"USE y DBEDIT() en una cadena\" + 'USE'", true, {{"?", "?"}}},
        {" \"sin cerrar USE", true, {}},
        {" REUSE y USED() no", true, {}},
        {" USE.", true, {{"USE", "USE"}}},
        {" #include \"inkey.ch\"", true, {{"#include", "#include"}}},
        {" #INCLUDE y #Include", true, {{"#INCLUDE", "#include"}}},
        {"#include en prosa", false, {}},
    };
    for (const auto& [text, coloured, expected] : cases)
        EXPECT_EQ(mentioned(refs, text, coloured), expected) << text;
}

TEST(Links, OncePerParagraphNeverOnTheEntrysOwnPage) {
    SiteFiles site = buildSite(load(kFixture));
    auto count = [](const std::string& page, const std::string& what) {
        size_t n = 0;
        for (size_t at = page.find(what); at != std::string::npos; at = page.find(what, at + 1))
            ++n;
        return n;
    };
    const std::string& lesson = site["HELPCLIP/enlaces.html"];
    auto textOf = [](const std::string& page) {
        size_t pre = page.find("<pre");
        return page.substr(pre, page.find("</pre>") - pre);
    };
    std::string text = textOf(lesson);
    // Two paragraphs name DBEDIT(), one of them twice.
    EXPECT_EQ(count(text, "<a href=\"../FUNCIONS/dbedit.html\">DBEDIT</a>"), 2u);
    EXPECT_EQ(count(text, "<a href=\"../COMANDOS/use.html\">USE</a>"), 2u);
    EXPECT_EQ(count(text, "<a href=\"../FUNCIONS/upper.html\">Upper</a>"), 1u);
    EXPECT_EQ(count(text, "<a "), 6u);
    const std::string& entry = site["FUNCIONS/dbedit.html"];
    text = textOf(entry);
    EXPECT_EQ(count(text, "dbedit.html"), 0u);
    EXPECT_EQ(count(text, "<a href=\"upper.html\">UPPER</a>"), 1u);
}

TEST(Links, RelatedTopicsAcrossSubjects) {
    SiteFiles site = buildSite(load(kFixture));
    const std::string& lesson = site["HELPCLIP/enlaces.html"];
    for (const char* li :
         {"<li><a href=\"../FUNCIONS/dbedit.html\">Funciones: DBEDIT() Examina registros en una "
          "ventana</a></li>",
          "<li><a href=\"../COMANDOS/use.html\">Comandos: USE</a></li>",
          "<li><a href=\"introduccion.html\">Introducción</a></li>"})
        EXPECT_NE(lesson.find(li), std::string::npos) << li;
    EXPECT_TRUE(checkLinks(site).empty());
}

TEST(Redirects, OldAddressesSendTheReaderOn) {
    auto sources = load(kFixture);
    Diagnostics d;
    auto old = readOldAddresses(kFixture + "/html-addresses.tsv", d);
    ASSERT_TRUE(d.ok());
    ASSERT_EQ(old.size(), 3u);
    EXPECT_TRUE(checkOldAddresses(sources, old).empty());
    SiteFiles site = buildSite(sources, old);
    EXPECT_TRUE(checkLinks(site).empty());
    const std::string& moved = site["FUNCIONS/dbedit-examina-registros-en-una-ventana.html"];
    EXPECT_NE(
        moved.find("<meta http-equiv=\"refresh\" content=\"0; url=../FUNCIONS/dbedit.html\">"),
        std::string::npos);
    EXPECT_NE(moved.find("<a id=\"destino\" href=\"../FUNCIONS/dbedit.html\">"), std::string::npos);
    EXPECT_NE(site["COMANDOS/tema.html"].find("url=../COMANDOS/interrogacion.html"),
              std::string::npos);
    // An address that is still a topic's own keeps its page.
    EXPECT_EQ(site["HELPCLIP/introduccion.html"], buildSite(sources)["HELPCLIP/introduccion.html"]);
}

TEST(Redirects, RowsThatNameNothingAreRefused) {
    TempDir dir;
    put(fs::path(dir.path) / "a.tsv",
        "# comment\nCOMANDOS/use-viejo.html\tCOMANDOS\tUSE\nCOMANDOS/x.html\tCOMANDOS\tRENOMBRADO\n"
        "../x.html\tCOMANDOS\tUSE\nCOMANDOS/a b.html\tCOMANDOS\tUSE\nsolo dos\tcampos\n");
    Diagnostics d;
    auto old = readOldAddresses(dir.path + "/a.tsv", d);
    EXPECT_EQ(d.errors,
              (std::vector<std::string>{dir.path + "/a.tsv:6: three fields separated by tabs: "
                                                   "address, table, title"}));
    EXPECT_EQ(checkOldAddresses(load(kFixture), old),
              (std::vector<std::string>{
                  "html-addresses.tsv:3: no topic of COMANDOS is titled \"RENOMBRADO\": if it was "
                  "renamed, "
                  "write its new title here",
                  "html-addresses.tsv:4: \"../x.html\" is no address of a topic's page",
                  "html-addresses.tsv:5: \"COMANDOS/a b.html\" is no address of a topic's page"}));
}

TEST(Docset, EntriesByKind) {
    TempDir dir;
    put(fs::path(dir.path) / "help/FUNCIONS.txt",
        "@topic C\xC3\xB3mo leer esta referencia\nx\n@topic DBEDIT() Examina\nx\n");
    put(fs::path(dir.path) / "help/COMANDOS.txt", "@topic SET RELATION\nx\n@topic @...SAY\nx\n");
    put(fs::path(dir.path) / "help/ERROR.txt",
        "@topic Errores con arrays\nx\n@topic Mensajes del compilador\nx\n@topic Ejercicios de la "
        "lecci\xC3\xB3n\nx\n");
    put(fs::path(dir.path) / "help/HELPCLIP.txt",
        "@topic Ejercicios de la lecci\xC3\xB3n\nx\n@topic Uno\nx\n");
    auto sources = load(dir.path);
    std::vector<DocsetEntry> expected{
        {"Ejercicios de la lección (Programación Estructurada)", "Guide",
         "HELPCLIP/ejercicios-de-la-leccion.html"},
        {"Uno", "Guide", "HELPCLIP/uno.html"},
        {"Errores con arrays", "Error", "ERROR/errores-con-arrays.html"},
        {"Mensajes del compilador", "Error", "ERROR/mensajes-del-compilador.html"},
        {"Ejercicios de la lección (La clase Error)", "Guide",
         "ERROR/ejercicios-de-la-leccion.html"},
        {"SET RELATION", "Command", "COMANDOS/set-relation.html"},
        {"@...SAY", "Command", "COMANDOS/arroba-say.html"},
        {"Cómo leer esta referencia", "Guide", "FUNCIONS/como-leer-esta-referencia.html"},
        {"DBEDIT()", "Function", "FUNCIONS/dbedit.html"},
    };
    EXPECT_EQ(docsetEntries(siteSubjects(sources)), expected);
    SiteFiles docset = buildDocset(sources);
    // Every entry's page is in the docset; the index is an SQLite file.
    for (const auto& e : expected)
        EXPECT_TRUE(docset.count("Contents/Resources/Documents/" + e.path)) << e.path;
    EXPECT_EQ(docset["Contents/Resources/docSet.dsidx"].substr(0, 16),
              std::string("SQLite format 3\0", 16));
    EXPECT_NE(docset["Contents/Info.plist"].find("<key>isDashDocset</key><true/>"),
              std::string::npos);
}

}  // namespace
}  // namespace dorvan
