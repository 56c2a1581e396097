#pragma once
// The user's own code: the documents the editor has open (their whole text)
// and every .prg and .ch of the workspace folder (their symbols only).
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "lsp/clipper_scan.hpp"
#include "lsp/source_text.hpp"

namespace dorvan::lsp {

struct StoredSymbol {
    SourceSymbol sym;
    size_t col16 = 0, end16 = 0;  // the name's span, UTF-16
};

struct Document {
    SourceText text;
    std::vector<std::string_view> lines;
    std::vector<LineKinds> kinds;
    std::vector<StoredSymbol> symbols;
    std::vector<std::string> includes;  // #include names, as written
    explicit Document(std::string utf8);
    Document(const Document&) = delete;  // the lines point into the text
    Document& operator=(const Document&) = delete;
};

std::string uriToPath(std::string_view uri);
std::string pathToUri(std::string_view path);

class Workspace {
public:
    // Reads every source under `root` once (hidden folders aside).
    void scan(const std::string& root);
    void open(const std::string& uri, std::string text);
    const Document* document(const std::string& uri) const;
    // The editor closed it, or it changed on disk: read it from the file.
    void reload(const std::string& uri);
    void remove(const std::string& uri);
    void close(const std::string& uri);

    struct Found {
        std::string uri;
        const StoredSymbol* symbol;
    };
    // Functions and procedures of that name (ten significant characters).
    std::vector<Found> definitions(std::string_view name) const;
    // Every function and procedure of the workspace.
    std::vector<Found> functions() const;
    // Whether a #define or #translate of the workspace makes this name.
    bool defines(std::string_view name) const;
    // Whether a header of this name is in the workspace.
    bool hasHeader(std::string_view name) const;
    size_t fileCount() const { return files_.size(); }

private:
    struct File {
        std::vector<StoredSymbol> symbols;
        std::unique_ptr<Document> open;  // while the editor has it
    };
    void store(const std::string& uri, std::unique_ptr<Document> doc, bool keepText);
    void erase(std::map<std::string, File>::iterator it);
    // The keys of a file's symbols in the lookups below, in or out.
    void index(const std::string& uri, const File& f);
    void unindex(const std::string& uri, const File& f);

    std::map<std::string, File> files_;
    // Functions and procedures by their ten significant characters, and the
    // names #define and #translate make: a lookup on every edit is then no
    // scan of every symbol of the workspace. Each maps to the file's uri
    // (the key of files_, which stays in place) and the symbol's index.
    std::multimap<std::string, std::pair<const std::string*, size_t>> functionsByKey_;
    std::multimap<std::string, const std::string*> definedNames_;
};

}  // namespace dorvan::lsp
