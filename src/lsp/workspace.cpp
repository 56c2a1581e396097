#include "lsp/workspace.hpp"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "runtime/codepage/reference_name.hpp"

namespace dorvan::lsp {

namespace {

namespace fs = std::filesystem;

// Sources larger than this are somebody's data, not a program.
constexpr std::uintmax_t kMaxSource = 4u << 20;

std::string lower(std::string_view s) {
    std::string r(s);
    for (auto& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

bool isSource(const fs::path& p) {
    std::string ext = lower(p.extension().string());
    return ext == ".prg" || ext == ".ch";
}

std::string baseName(std::string_view path) {
    size_t slash = path.find_last_of("/\\");
    return lower(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

bool readFile(const std::string& path, std::string& out) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec) || fs::file_size(path, ec) > kMaxSource) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), {});
    return true;
}

int hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

Document::Document(std::string utf8) : text(std::move(utf8)) {
    for (size_t n = 0; n < text.lineCount(); ++n) lines.push_back(text.line(n));
    kinds = classifyLines(lines);
    for (auto& s : scanSymbols(lines, kinds)) {
        StoredSymbol st;
        st.col16 = text.utf16Column(s.line, s.column);
        st.end16 = text.utf16Column(s.line, s.column + s.name.size());
        st.sym = std::move(s);
        symbols.push_back(std::move(st));
    }
    for (size_t n = 0; n < lines.size(); ++n) {
        if (!kinds[n].directive) continue;
        std::string_view l = lines[n];
        size_t hash = l.find('#');
        if (hash == std::string_view::npos || lower(l.substr(hash, 8)) != "#include") continue;
        size_t q = l.find_first_of("\"<", hash + 8);
        if (q == std::string_view::npos) continue;
        size_t e = l.find_first_of("\">", q + 1);
        if (e != std::string_view::npos) includes.emplace_back(l.substr(q + 1, e - q - 1));
    }
}

std::string uriToPath(std::string_view uri) {
    std::string_view rest = uri;
    if (rest.substr(0, 7) == "file://") rest.remove_prefix(7);
    std::string path;
    for (size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] == '%' && i + 2 < rest.size() && hex(rest[i + 1]) >= 0 &&
            hex(rest[i + 2]) >= 0) {
            path += static_cast<char>(hex(rest[i + 1]) * 16 + hex(rest[i + 2]));
            i += 2;
        } else {
            path += rest[i];
        }
    }
    return path;
}

std::string pathToUri(std::string_view path) {
    static const char* digits = "0123456789ABCDEF";
    std::string uri = "file://";
    for (unsigned char c : path) {
        if (std::isalnum(c) ||
            std::string_view("/-._~").find(static_cast<char>(c)) != std::string_view::npos) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += digits[c >> 4];
            uri += digits[c & 15];
        }
    }
    return uri;
}

namespace {

bool isFunction(const SourceSymbol& s) {
    return s.kind == SymbolKind::Function || s.kind == SymbolKind::Procedure;
}

// The name a #define or a function-like #translate makes, or empty.
std::string definedName(const SourceSymbol& s) {
    if (s.kind == SymbolKind::Define) return titleUpper(s.name);
    if (s.kind == SymbolKind::Command && !s.signature.empty()) return titleUpper(s.signature);
    return {};
}

template <class Map, class Same>
void eraseMatching(Map& m, const std::string& key, Same same) {
    auto [lo, hi] = m.equal_range(key);
    for (auto it = lo; it != hi;) it = same(it->second) ? m.erase(it) : std::next(it);
}

}  // namespace

void Workspace::index(const std::string& uri, const File& f) {
    for (size_t i = 0; i < f.symbols.size(); ++i) {
        const SourceSymbol& s = f.symbols[i].sym;
        if (isFunction(s)) functionsByKey_.emplace(functionKey(s.name), std::make_pair(&uri, i));
        if (std::string d = definedName(s); !d.empty()) definedNames_.emplace(d, &uri);
    }
}

void Workspace::unindex(const std::string& uri, const File& f) {
    for (const auto& st : f.symbols) {
        if (isFunction(st.sym))
            eraseMatching(functionsByKey_, functionKey(st.sym.name),
                          [&](const auto& v) { return v.first == &uri; });
        if (std::string d = definedName(st.sym); !d.empty())
            eraseMatching(definedNames_, d, [&](const auto& v) { return v == &uri; });
    }
}

void Workspace::store(const std::string& uri, std::unique_ptr<Document> doc, bool keepText) {
    auto it = files_.try_emplace(uri).first;
    File& f = it->second;
    unindex(it->first, f);
    f.symbols = doc->symbols;
    if (keepText) f.open = std::move(doc);
    index(it->first, f);
}

void Workspace::erase(std::map<std::string, File>::iterator it) {
    unindex(it->first, it->second);
    files_.erase(it);
}

void Workspace::scan(const std::string& root) {
    std::error_code ec;
    fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec),
        end;
    while (!ec && it != end) {
        const fs::path& p = it->path();
        if (!p.filename().empty() && p.filename().string()[0] == '.' && it->is_directory(ec)) {
            it.disable_recursion_pending();
        } else if (it->is_regular_file(ec) && isSource(p)) {
            std::string uri = pathToUri(p.string());
            if (!files_.count(uri) || !files_[uri].open) {
                std::string bytes;
                if (readFile(p.string(), bytes))
                    store(uri, std::make_unique<Document>(decodeSourceFile(bytes)), false);
            }
        }
        it.increment(ec);
    }
}

void Workspace::open(const std::string& uri, std::string text) {
    store(uri, std::make_unique<Document>(std::move(text)), true);
}

const Document* Workspace::document(const std::string& uri) const {
    auto it = files_.find(uri);
    return it == files_.end() ? nullptr : it->second.open.get();
}

void Workspace::reload(const std::string& uri) {
    std::string bytes;
    if (!readFile(uriToPath(uri), bytes)) {
        remove(uri);
        return;
    }
    auto it = files_.find(uri);
    if (it != files_.end() && it->second.open) return;  // the editor's text is newer
    store(uri, std::make_unique<Document>(decodeSourceFile(bytes)), false);
}

void Workspace::remove(const std::string& uri) {
    auto it = files_.find(uri);
    if (it != files_.end() && !it->second.open) erase(it);
}

void Workspace::close(const std::string& uri) {
    auto it = files_.find(uri);
    if (it == files_.end()) return;
    it->second.open.reset();
    if (isSource(fs::path(uriToPath(uri))))
        reload(uri);
    else
        erase(it);
}

std::vector<Workspace::Found> Workspace::definitions(std::string_view name) const {
    std::vector<Found> found;
    auto [lo, hi] = functionsByKey_.equal_range(functionKey(name));
    for (auto it = lo; it != hi; ++it) {
        const auto& [uri, i] = it->second;
        found.push_back({*uri, &files_.at(*uri).symbols[i]});
    }
    // In the files' order, as a scan of them would give.
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        return a.uri != b.uri ? a.uri < b.uri : a.symbol < b.symbol;
    });
    return found;
}

std::vector<Workspace::Found> Workspace::functions() const {
    std::vector<Found> found;
    for (const auto& [uri, f] : files_)
        for (const auto& s : f.symbols)
            if (isFunction(s.sym)) found.push_back({uri, &s});
    return found;
}

bool Workspace::defines(std::string_view name) const {
    return definedNames_.count(titleUpper(name)) > 0;
}

bool Workspace::hasHeader(std::string_view name) const {
    std::string want = baseName(name);
    for (const auto& [uri, f] : files_)
        if (baseName(uri) == want) return true;
    return false;
}

}  // namespace dorvan::lsp
