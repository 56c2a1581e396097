// dorvan-data: builds the course tables from the text sources under data/,
// checks the sources, and dumps a table back into its source format.
#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "data_source/help_source.hpp"
#include "data_source/table_image.hpp"
#include "html/docset.hpp"
#include "html/redirects.hpp"
#include "html/site.hpp"
#include "runtime/base/errno_text.hpp"
#include "runtime/base/not_a_file.hpp"
#include "runtime/tables/file_io.hpp"
#include "runtime/tables/table.hpp"
#include "runtime/tables/table_error.hpp"

namespace fs = std::filesystem;
using namespace dorvan;

namespace {

int usage() {
    std::cerr << "usage: dorvan-data build DATADIR OUTDIR\n"
                 "       dorvan-data check DATADIR\n"
                 "       dorvan-data dump TABLE.DBF OUTFILE|-\n"
                 "       dorvan-data html [DATADIR] SITEDIR\n"
                 "       dorvan-data docset [DATADIR] DIR\n";
    return 2;
}

struct Loaded {
    std::vector<HelpSource> help;
    std::vector<KeyRow> keys;
    bool hasKeys = false;
};

// A refusal: "dorvan-data: what" on standard error, exit code 1.
int refuse(const std::string& what) {
    std::cerr << "dorvan-data: " << what << "\n";
    return 1;
}

// The data folder must be there and be a folder before anything is read
// or written: a mistyped name is not an empty course.
bool dataDirThere(const std::string& dataDir) {
    struct stat st;
    if (::stat(dataDir.c_str(), &st) != 0) {
        refuse(dataDir + ": " + errnoText(errno));
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        refuse(dataDir + ": no es una carpeta");
        return false;
    }
    return true;
}

bool load(const std::string& dataDir, Loaded& l, Diagnostics& diag) {
    if (!dataDirThere(dataDir)) return false;
    l.help = findHelpSources(dataDir);
    for (auto& s : l.help) readHelpSource(s, diag);
    checkCrossSubjectSee(l.help, diag);
    std::string keys = (fs::path(dataDir) / "TECLAS.tsv").string();
    // Whatever stands there is read, so one that is no file is refused.
    std::error_code ec;
    if (fs::symlink_status(keys, ec).type() != fs::file_type::not_found && !ec) {
        l.keys = readKeySource(keys, diag);
        l.hasKeys = true;
    }
    if (diag.ok() && l.help.empty() && !l.hasKeys) {
        refuse(dataDir + ": holds no sources (help/*.txt, TECLAS.tsv)");
        return false;
    }
    return true;
}

int report(const Diagnostics& diag) {
    for (const auto& e : diag.errors) std::cerr << e << "\n";
    return diag.ok() ? 0 : 1;
}

int check(const std::string& dataDir) {
    Diagnostics diag;
    Loaded l;
    if (!load(dataDir, l, diag)) return 1;
    return report(diag);
}

// A file name to write: not empty, not a folder's name, and nothing there
// but a file or a link.
bool fileTarget(const std::string& path) {
    const std::string leaf = fs::path(path).filename().string();
    if (leaf.empty() || leaf == "." || leaf == "..") {
        refuse("\"" + path + "\": give a file name");
        return false;
    }
    if (const char* why = notAFileReason(path)) {
        refuse(path + ": " + why);
        return false;
    }
    return true;
}

int build(const std::string& dataDir, const std::string& outDir) {
    Diagnostics diag;
    Loaded l;
    if (!load(dataDir, l, diag)) return 1;
    if (!diag.ok()) return report(diag);
    std::vector<std::string> targets;
    for (const auto& s : l.help)
        for (const char* ext : {".DBF", ".DBT"}) targets.push_back(outDir + "/" + s.name + ext);
    if (l.hasKeys)
        for (const char* ext : {".DBF", ".NTX"}) targets.push_back(outDir + "/TECLAS" + ext);
    std::error_code ec;
    if (outDir.empty()) return refuse("\"\": give the tables' folder by its name");
    fs::create_directories(outDir, ec);
    if (ec) return refuse(outDir + ": " + errnoText(ec.value()));
    if (!fs::is_directory(outDir, ec)) return refuse(outDir + ": no es una carpeta");
    // Every name is checked before the first table is written.
    for (const auto& t : targets)
        if (!fileTarget(t)) return 1;
    for (const auto& s : l.help) writeHelpTable(outDir, s.name, s.topics);
    if (l.hasKeys) writeKeyTable(outDir, l.keys);
    return 0;
}

// Problems on standard error; whether there were none.
bool none(const std::vector<std::string>& problems) {
    for (const auto& p : problems) std::cerr << p << "\n";
    return problems.empty();
}

// The help sources of a site or docset, read and checked: 0 when they are
// sound, else the exit status.
int loadSiteSources(const std::string& dataDir, Loaded& l) {
    Diagnostics diag;
    if (!load(dataDir, l, diag)) return 1;
    if (!diag.ok()) return report(diag);
    // A site without subjects would replace a whole site with two pages.
    if (l.help.empty()) return refuse(dataDir + ": holds no help sources (help/*.txt)");
    return none(checkTableNames(l.help)) ? 0 : 1;
}

// The web edition, from the same checked sources as the tables.
int html(const std::string& dataDir, const std::string& siteDir) {
    Loaded l;
    if (int status = loadSiteSources(dataDir, l)) return status;
    // The addresses the site had before, when the sources keep a list.
    Diagnostics diag;
    std::vector<OldAddress> old;
    std::string oldList = (fs::path(dataDir) / "html-addresses.tsv").string();
    if (fs::exists(oldList)) old = readOldAddresses(oldList, diag);
    if (!diag.ok()) return report(diag);
    if (!none(checkOldAddresses(l.help, old))) return 1;
    SiteFiles site = buildSite(l.help, old);
    if (!none(checkLinks(site))) return 1;
    writeSite(site, siteDir);
    return 0;
}

// Standard output ("-") is the way to a device or a pipe.
int toStandardOutput(const std::string& text) {
    size_t n = std::fwrite(text.data(), 1, text.size(), stdout);
    int err = errno;
    if (n == text.size() && std::fflush(stdout) == 0) return 0;
    if (n == text.size()) err = errno;
    return refuse(std::string("standard output: ") + errnoText(err));
}

// The same pages as a docset for offline documentation browsers.
int docset(const std::string& dataDir, const std::string& dir) {
    Loaded l;
    if (int status = loadSiteSources(dataDir, l)) return status;
    fs::create_directories(dir);
    writeSite(buildDocset(l.help), (fs::path(dir) / kDocsetName).string());
    return 0;
}

int dump(const std::string& table, const std::string& outFile) {
    if (outFile != "-" && !fileTarget(outFile)) return 1;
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
    if (outFile == "-") return toStandardOutput(text);
    ReplacementFile out(outFile);
    out.write(text);
    out.flush();
    out.commit();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Past the file size limit a write fails (EFBIG) and is reported.
    std::signal(SIGXFSZ, SIG_IGN);
    if (argc < 2) return usage();
    std::string cmd = argv[1];
    try {
        if (cmd == "build" && argc == 4) return build(argv[2], argv[3]);
        if (cmd == "check" && argc == 3) return check(argv[2]);
        if (cmd == "dump" && argc == 4) return dump(argv[2], argv[3]);
        if (cmd == "html" && argc == 4) return html(argv[2], argv[3]);
        if (cmd == "html" && argc == 3) return html("data", argv[2]);
        if (cmd == "docset" && argc == 4) return docset(argv[2], argv[3]);
        if (cmd == "docset" && argc == 3) return docset("data", argv[2]);
    } catch (const TableError& e) {
        return refuse(tableErrorText(e));
    } catch (const std::exception& e) {
        std::cerr << "dorvan-data: " << e.what() << "\n";
        return 1;
    }
    return usage();
}
