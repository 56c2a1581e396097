#include "docset.hpp"

#include <sqlite3.h>

#include <map>
#include <memory>
#include <stdexcept>

#include "runtime/codepage/codepage.hpp"
#include "runtime/codepage/reference_name.hpp"
#include "topic_lines.hpp"

namespace dorvan {

namespace {

bool isErrorCatalogue(const std::string& table, const std::string& cp850Title) {
    if (table != "ERROR") return false;
    std::string key = titleKey(std::string_view(cp850Title));
    return key.rfind("ERRORES ", 0) == 0 || key.rfind("MENSAJES ", 0) == 0;
}

struct Db {
    sqlite3* db = nullptr;
    ~Db() { sqlite3_close(db); }
    void exec(const char* sql) {
        char* err = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
            std::string why = err ? err : "unknown";
            sqlite3_free(err);
            throw std::runtime_error("docset index: " + why);
        }
    }
    void check(int rc) {
        if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
            throw std::runtime_error(std::string("docset index: ") + sqlite3_errmsg(db));
    }
};

}  // namespace

std::vector<DocsetEntry> docsetEntries(const std::vector<SiteSubject>& subjects) {
    std::vector<DocsetEntry> out;
    std::map<std::string, int> guideTitles;
    for (const auto& s : subjects)
        for (const auto& t : s.source->topics)
            if (entryName(t.titulo, refKindOf(s.table)).empty() &&
                !isErrorCatalogue(s.table, t.titulo))
                ++guideTitles[titleKey(std::string_view(t.titulo))];
    for (const auto& s : subjects) {
        RefKind kind = refKindOf(s.table);
        const auto& topics = s.source->topics;
        for (size_t k = 0; k < topics.size(); ++k) {
            DocsetEntry e;
            e.path = s.table + "/" + s.addresses[k] + ".html";
            std::string name = entryName(topics[k].titulo, kind);
            std::string title = cp437ToUtf8(trimmedTitle(topics[k].titulo));
            if (!name.empty()) {
                e.name = cp437ToUtf8(name);
                e.type = kind == RefKind::Function ? "Function" : "Command";
            } else if (isErrorCatalogue(s.table, topics[k].titulo)) {
                e.name = title;
                e.type = "Error";
            } else {
                e.name = title;
                if (guideTitles[titleKey(std::string_view(topics[k].titulo))] > 1)
                    e.name += " (" + s.label + ")";
                e.type = "Guide";
            }
            out.push_back(std::move(e));
        }
    }
    return out;
}

std::string docsetIndex(const std::vector<DocsetEntry>& entries) {
    Db d;
    if (sqlite3_open(":memory:", &d.db) != SQLITE_OK)
        throw std::runtime_error("docset index: no memory");
    d.exec(
        "CREATE TABLE searchIndex(id INTEGER PRIMARY KEY, name TEXT, type TEXT, path TEXT);"
        "CREATE UNIQUE INDEX anchor ON searchIndex (name, type, path);"
        "BEGIN;");
    sqlite3_stmt* raw = nullptr;
    d.check(sqlite3_prepare_v2(
        d.db, "INSERT OR IGNORE INTO searchIndex(name, type, path) VALUES (?, ?, ?)", -1, &raw,
        nullptr));
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> insert(raw, sqlite3_finalize);
    for (const auto& e : entries) {
        sqlite3_reset(insert.get());
        d.check(sqlite3_bind_text(insert.get(), 1, e.name.c_str(), -1, SQLITE_TRANSIENT));
        d.check(sqlite3_bind_text(insert.get(), 2, e.type.c_str(), -1, SQLITE_TRANSIENT));
        d.check(sqlite3_bind_text(insert.get(), 3, e.path.c_str(), -1, SQLITE_TRANSIENT));
        d.check(sqlite3_step(insert.get()));
    }
    d.exec("COMMIT;");
    sqlite3_int64 size = 0;
    unsigned char* bytes = sqlite3_serialize(d.db, "main", &size, 0);
    if (!bytes) throw std::runtime_error("docset index: cannot be written");
    std::string out(reinterpret_cast<char*>(bytes), static_cast<size_t>(size));
    sqlite3_free(bytes);
    return out;
}

SiteFiles buildDocset(const std::vector<HelpSource>& sources) {
    SiteFiles files;
    for (auto& [path, bytes] : buildSite(sources))
        files["Contents/Resources/Documents/" + path] = bytes;
    files["Contents/Resources/docSet.dsidx"] = docsetIndex(docsetEntries(siteSubjects(sources)));
    files["Contents/Info.plist"] =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n"
        "<key>CFBundleIdentifier</key><string>dorvan</string>\n"
        "<key>CFBundleName</key><string>DORVAN</string>\n"
        "<key>DocSetPlatformFamily</key><string>dorvan</string>\n"
        "<key>isDashDocset</key><true/>\n"
        "<key>dashIndexFilePath</key><string>index.html</string>\n"
        "<key>isJavaScriptEnabled</key><true/>\n"
        "</dict>\n</plist>\n";
    return files;
}

}  // namespace dorvan
