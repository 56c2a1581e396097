// dorvan-data: builds the course tables from the text sources under data/,
// checks the sources, and dumps a table back into its source format.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "data_source/help_source.hpp"
#include "data_source/table_image.hpp"
#include "html/site.hpp"
#include "runtime/tables/file_io.hpp"
#include "runtime/tables/table.hpp"
#include "runtime/tables/table_error.hpp"

namespace fs = std::filesystem;
using namespace dorvan;

namespace {

int usage() {
    std::cerr << "usage: dorvan-data build DATADIR OUTDIR\n"
                 "       dorvan-data check DATADIR\n"
                 "       dorvan-data dump TABLE.DBF OUTFILE\n"
                 "       dorvan-data html [DATADIR] SITEDIR\n";
    return 2;
}

struct Loaded {
    std::vector<HelpSource> help;
    std::vector<KeyRow> keys;
    bool hasKeys = false;
};

Loaded load(const std::string& dataDir, Diagnostics& diag) {
    Loaded l;
    l.help = findHelpSources(dataDir);
    for (auto& s : l.help) readHelpSource(s, diag);
    checkCrossSubjectSee(l.help, diag);
    std::string keys = (fs::path(dataDir) / "TECLAS.tsv").string();
    if (fs::exists(keys)) {
        l.keys = readKeySource(keys, diag);
        l.hasKeys = true;
    }
    return l;
}

int report(const Diagnostics& diag) {
    for (const auto& e : diag.errors) std::cerr << e << "\n";
    return diag.ok() ? 0 : 1;
}

int check(const std::string& dataDir) {
    Diagnostics diag;
    load(dataDir, diag);
    return report(diag);
}

int build(const std::string& dataDir, const std::string& outDir) {
    Diagnostics diag;
    Loaded l = load(dataDir, diag);
    if (!diag.ok()) return report(diag);
    fs::create_directories(outDir);
    for (const auto& s : l.help) writeHelpTable(outDir, s.name, s.topics);
    if (l.hasKeys) writeKeyTable(outDir, l.keys);
    return 0;
}

// The web edition, from the same checked sources as the tables.
int html(const std::string& dataDir, const std::string& siteDir) {
    Diagnostics diag;
    Loaded l = load(dataDir, diag);
    if (!diag.ok()) return report(diag);
    auto problems = checkTableNames(l.help);
    for (const auto& p : problems) std::cerr << p << "\n";
    if (!problems.empty()) return 1;
    SiteFiles site = buildSite(l.help);
    problems = checkLinks(site);
    for (const auto& p : problems) std::cerr << p << "\n";
    if (!problems.empty()) return 1;
    writeSite(site, siteDir);
    return 0;
}

int dump(const std::string& table, const std::string& outFile) {
    Table t;
    t.open(table, true, true);
    bool help = t.fieldPos("TITULO") >= 0 && t.fieldPos("TEXTO") >= 0;
    bool keys = t.fieldPos("TECLA") >= 0 && t.fieldPos("CODIGO") >= 0;
    t.close();
    std::string text;
    std::string name = fs::path(table).stem().string();
    if (help)
        text = writeHelpSource(readHelpTable(table), name);
    else if (keys)
        text = writeKeySource(readKeyTable(table));
    else {
        std::cerr << table << ": neither a help table nor the key-code table\n";
        return 1;
    }
    ReplacementFile out(outFile);
    out.write(text);
    out.flush();
    out.commit();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    std::string cmd = argv[1];
    try {
        if (cmd == "build" && argc == 4) return build(argv[2], argv[3]);
        if (cmd == "check" && argc == 3) return check(argv[2]);
        if (cmd == "dump" && argc == 4) return dump(argv[2], argv[3]);
        if (cmd == "html" && argc == 4) return html(argv[2], argv[3]);
        if (cmd == "html" && argc == 3) return html("data", argv[2]);
    } catch (const TableError& e) {
        std::cerr << e.info.operation << ": " << e.info.description;
        if (e.info.osCode) std::cerr << " (DOS error " << e.info.osCode << ")";
        std::cerr << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "dorvan-data: " << e.what() << "\n";
        return 1;
    }
    return usage();
}
