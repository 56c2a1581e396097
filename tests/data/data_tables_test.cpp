// The course data: every source under data/ builds into tables that the
// table layer reads back as written, and the sources' rules are enforced.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "../support/case_name.hpp"
#include "data_source/help_source.hpp"
#include "data_source/table_image.hpp"
#include "runtime/codepage/reference_name.hpp"
#include "runtime/tables/collation.hpp"
#include "runtime/tables/tables.hpp"

namespace fs = std::filesystem;

namespace dorvan {
namespace {

const std::string kData = std::string(DORVAN_SOURCE_DIR) + "/data";

class TempDir {
public:
    TempDir() {
        char t[] = "/tmp/dorvan-data-XXXXXX";
        path = mkdtemp(t);
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    std::string path;
};

std::string rtrim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

std::string bytesOf(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The valid help sources of the tree; the check test reports the others.
std::vector<HelpSource> validSources() {
    std::vector<HelpSource> out;
    for (auto& s : findHelpSources(kData)) {
        Diagnostics d;
        readHelpSource(s, d);
        if (d.ok()) out.push_back(std::move(s));
    }
    return out;
}

class InFolder : public ::testing::Test {
protected:
    void SetUp() override {
        old = fs::current_path();
        fs::current_path(dir.path);
    }
    void TearDown() override {
        DBCLOSEALL();
        fs::current_path(old);
    }
    TempDir dir;
    fs::path old;
};

TEST_F(InFolder, EveryHelpTableReadsBackItsSource) {
    auto sources = validSources();
    if (sources.empty()) GTEST_SKIP() << "no valid help sources under data/help";
    for (const auto& s : sources) {
        SCOPED_TRACE(s.name);
        writeHelpTable(dir.path, s.name, s.topics);
        // As the viewer opens it: shared, read-only, natural order.
        DBUSEAREA(s.name, true, true);
        DBGOBOTTOM();
        ASSERT_EQ(RECNO(), static_cast<int>(s.topics.size()));
        DBGOTOP();
        for (const auto& t : s.topics) {
            ASSERT_FALSE(DBEOF());
            EXPECT_EQ(rtrim(FIELDTEXT("TITULO")), rtrim(t.titulo));
            EXPECT_EQ(FIELDTEXT("TEXTO"), t.texto);
            EXPECT_EQ(rtrim(FIELDTEXT("ADEMAS")), t.ademas);
            DBSKIP();
        }
        EXPECT_TRUE(DBEOF());
        // Every related title finds its topic the way the viewer looks it up;
        // an entry that names another subject is looked up there instead.
        for (const auto& t : s.topics) {
            std::stringstream parts(t.ademas);
            std::string part;
            while (std::getline(parts, part, ',')) {
                if (parseCrossRef(part)) continue;
                bool found = false;
                for (DBGOTOP(); !DBEOF() && !found; DBSKIP())
                    found = titleKey(FIELDTEXT("TITULO")) == titleKey(part);
                EXPECT_TRUE(found) << part;
            }
        }
        DBCLOSEAREA();
    }
}

TEST_F(InFolder, RoundTripAndSameBytes) {
    auto sources = validSources();
    if (sources.empty()) GTEST_SKIP() << "no valid help sources under data/help";
    for (const auto& s : sources) {
        SCOPED_TRACE(s.name);
        fs::create_directories(dir.path + "/a");
        fs::create_directories(dir.path + "/b");
        writeHelpTable(dir.path + "/a", s.name, s.topics);
        writeHelpTable(dir.path + "/b", s.name, s.topics);
        std::string dbf = bytesOf(dir.path + "/a/" + s.name + ".DBF");
        EXPECT_EQ(dbf, bytesOf(dir.path + "/b/" + s.name + ".DBF"));
        // Back to the source format, and from there to the same tables.
        std::string text =
            writeHelpSource(readHelpTable(dir.path + "/a/" + s.name + ".DBF"), s.name);
        HelpSource again;
        again.name = s.name;
        Diagnostics d;
        parseHelpText(text, "dump", again, d);
        checkHelpTopics(again, d);
        EXPECT_TRUE(d.ok()) << (d.errors.empty() ? "" : d.errors[0]);
        writeHelpTable(dir.path + "/b", s.name, again.topics);
        EXPECT_EQ(bytesOf(dir.path + "/b/" + s.name + ".DBF"), dbf);
        EXPECT_EQ(bytesOf(dir.path + "/b/" + s.name + ".DBT"),
                  bytesOf(dir.path + "/a/" + s.name + ".DBT"));
    }
}

TEST_F(InFolder, TheKeyTableBrowsesInItsIndexOrder) {
    std::string src = kData + "/TECLAS.tsv";
    if (!fs::exists(src)) GTEST_SKIP() << "no data/TECLAS.tsv";
    Diagnostics d;
    auto rows = readKeySource(src, d);
    ASSERT_TRUE(d.ok()) << d.errors[0];
    writeKeyTable(dir.path, rows);
    DBUSEAREA("TECLAS");
    DBSETINDEX("TECLAS");
    EXPECT_EQ(LASTREC(), static_cast<int>(rows.size()));
    std::string prev;
    int n = 0;
    for (DBGOTOP(); !DBEOF(); DBSKIP(), ++n) {
        std::string key = upperSpanish(FIELDTEXT("TECLA"));
        EXPECT_LE(compareCollated(prev, key), 0) << key;
        const auto& r = rows.at(static_cast<size_t>(RECNO() - 1));
        EXPECT_EQ(rtrim(FIELDTEXT("DEFINE")), r.define);
        EXPECT_EQ(FIELDNUM("CODIGO"), r.codigo);
        prev = key;
    }
    EXPECT_EQ(n, LASTREC());
    DBCLOSEAREA();
    // Back to the same tab-separated text.
    EXPECT_EQ(writeKeySource(readKeyTable(dir.path + "/TECLAS.DBF")), writeKeySource(rows));
}

struct Bad {
    const char* source;
    int line;
    const char* reason;
};

class SourceRules : public ::testing::TestWithParam<Bad> {};

TEST_P(SourceRules, AreRefusedWithFileAndLine) {
    const Bad& b = GetParam();
    HelpSource s;
    s.name = "T";
    Diagnostics d;
    parseHelpText(b.source, "T.txt", s, d);
    checkHelpTopics(s, d);
    std::string want = "T.txt:" + std::to_string(b.line) + ": " + b.reason;
    bool found = false;
    for (const auto& e : d.errors) found |= e.rfind(want, 0) == 0;
    EXPECT_TRUE(found) << "wanted \"" << want << "\", got "
                       << (d.errors.empty() ? "nothing" : d.errors[0]);
    // A refused line is one report, not also an empty text.
    if (std::string(b.reason) != "empty text") {
        for (const auto& e : d.errors) EXPECT_EQ(e.find("empty text"), std::string::npos) << e;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SourceRules,
    ::testing::Values(
        Bad{"@topic A\n\xC3\x81rbol\n", 2, "character \"\xC3\x81\" differs"},              // Á
        Bad{"@topic A\nCuesta 5 \xE2\x82\xAC\n", 2, "character \"\xE2\x82\xAC\" is not"},  // €
        Bad{"@topic A\nxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\n", 2,
            "line wider than 64 columns"},
        Bad{"@topic A\nhola ^3mundo\n", 2, "colour run not closed"},
        Bad{"@topic A\n\n\n@topic B\nb\n", 1, "empty text"},
        Bad{"@topic A\na\n@topic  a \nb\n", 3, "title already used at T.txt:1"},
        Bad{"@topic A\n@see B, C\na\n@topic b\nb\n", 2, "@see names no topic of T: \"C\""},
        Bad{"texto suelto\n@topic A\na\n", 1, "text before the first @topic"},
        Bad{"@topic A\na\n@see A\n", 3, "@see must come right after @topic"},
        Bad{"@topic A\n@oops\n", 2, "a text line that begins with @"},
        Bad{"@topic A\na\tb\n", 2, "control character 9"}),
    [](const auto& i) { return testing::caseName(i.index, i.param.reason); });

// Entries naming another subject's topic are checked once all are read.
TEST(CrossSubjectSee, NamesATitleOrAReferenceEntryOrIsRefusedWithFileAndLine) {
    auto source = [](const std::string& name, const std::string& text) {
        HelpSource s;
        s.name = name;
        Diagnostics d;
        parseHelpText(text, name + ".txt", s, d);
        EXPECT_TRUE(d.ok()) << d.errors[0];
        return s;
    };
    std::vector<HelpSource> all = {
        source("HELPCLIP",
               "@topic Filtros: SET FILTER\na\n"
               "@topic Tablas\n"
               "@see Filtros: SET FILTER, FUNCIONS:dbedit(), FUNCIONS: DBEdit, COMANDOS:set  "
               "relation, DORVAN:el visor de temas, HELPCLIP:TABLAS\nb\n"
               "@topic Malos\n"
               "@see FUNCIONS:DBEDITAR(), COMANDOS:SET, TBROWSE:Nada, FUNCIONS:Examina\nc\n"),
        source("FUNCIONS", "@topic DBEDIT() Examina registros en una ventana\nd\n"),
        source("COMANDOS", "@topic SET RELATION\ne\n@topic Cómo leer esta referencia\nf\n"),
        source("DORVAN", "@topic El visor de temas\ng\n")};
    Diagnostics d;
    for (const auto& s : all) checkHelpTopics(s, d);
    checkCrossSubjectSee(all, d);
    EXPECT_EQ(d.errors, (std::vector<std::string>{
                            "HELPCLIP.txt:7: @see names no topic of FUNCIONS: \"DBEDITAR()\"",
                            "HELPCLIP.txt:7: @see names no topic of COMANDOS: \"SET\"",
                            "HELPCLIP.txt:7: @see names no topic of TBROWSE: \"Nada\"",
                            "HELPCLIP.txt:7: @see names no topic of FUNCIONS: \"Examina\""}));
}

TEST(SourceFormat, MarkupTakesNoColumnsAndEscapesAreUndone) {
    HelpSource s;
    s.name = "T";
    Diagnostics d;
    std::string wide = "^4" + std::string(64, 'x') + "^Z";
    parseHelpText("# comentario\n@topic  Uno\n@see Dos ,Uno\n" + wide +
                      "\n@@inicio\n\n"
                      "@topic Dos\n\xC3\xB1"
                      "and\xC3\xBA\n\n\n",
                  "T.txt", s, d);
    checkHelpTopics(s, d);
    ASSERT_TRUE(d.ok()) << d.errors[0];
    ASSERT_EQ(s.topics.size(), 2u);
    EXPECT_EQ(s.topics[0].titulo, " Uno");
    EXPECT_EQ(s.topics[0].ademas, "Dos, Uno");
    EXPECT_EQ(s.topics[0].texto, wide + "\r\n@inicio");  // trailing blank lines dropped
    EXPECT_EQ(s.topics[1].texto,
              "\xA4"
              "and\xA3");  // code page 850
}

}  // namespace
}  // namespace dorvan
