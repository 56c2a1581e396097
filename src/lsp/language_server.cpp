#include "lsp/language_server.hpp"

#include <signal.h>
#include <unistd.h>

#include <algorithm>

#include "lsp/json_rpc.hpp"
#include "runtime/codepage/codepage.hpp"
#include "runtime/codepage/reference_name.hpp"
#include "runtime/tables/data_dir.hpp"

namespace dorvan::lsp {

using nlohmann::json;

namespace {

// Error codes of JSON-RPC and of the protocol.
constexpr int kParseError = -32700, kInvalidRequest = -32600, kMethodNotFound = -32601,
              kInvalidParams = -32602, kServerNotInitialized = -32002;

const char* kUnknownFunction = "no es una función de Clipper 5.2 ni de este proyecto";

// Functions of the 5.2 libraries the reference does not describe, and the
// pseudo-functions of common.ch: never reported as unknown.
const std::vector<std::string_view> kAlsoKnown = {
    "GETE",      "QSELF",  "ISNIL",    "ISARRAY",  "ISBLOCK",  "ISCHARACTER", "ISDATE",
    "ISLOGICAL", "ISMEMO", "ISNUMBER", "ISOBJECT", "ERRORSYS", "DBSETRELAT",  "__KEYBOARD"};
// Headers that come with the compiler and make no function-like names.
const std::vector<std::string_view> kStandardHeaders = {
    "std.ch",      "inkey.ch",    "box.ch",      "set.ch",    "getexit.ch",  "dbedit.ch",
    "achoice.ch",  "memoedit.ch", "error.ch",    "fileio.ch", "directry.ch", "simpleio.ch",
    "dbstruct.ch", "setcurs.ch",  "reserved.ch", "common.ch", "ord.ch"};

json errorReply(const json& id, int code, const std::string& message) {
    return {{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}};
}

json reply(const json& id, json result) {
    return {{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}};
}

json position(size_t line, size_t character) {
    return {{"line", line}, {"character", character}};
}
json range(size_t l1, size_t c1, size_t l2, size_t c2) {
    return {{"start", position(l1, c1)}, {"end", position(l2, c2)}};
}

std::string upperAscii(std::string_view s) {
    std::string r(s);
    for (auto& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return r;
}

// Where a request points: the document, the line and the byte in it.
struct Spot {
    const Document* doc = nullptr;
    size_t line = 0, byte = 0;
};

bool spotOf(const Workspace& ws, const json& params, Spot& s) {
    if (!params.is_object() || !params.contains("textDocument") || !params.contains("position"))
        return false;
    const json& td = params["textDocument"];
    const json& pos = params["position"];
    if (!td.is_object() || !td.contains("uri") || !td["uri"].is_string() || !pos.is_object() ||
        !pos.contains("line") || !pos["line"].is_number_integer() ||
        pos["line"].get<long long>() < 0 || !pos.contains("character") ||
        !pos["character"].is_number_integer() || pos["character"].get<long long>() < 0)
        return false;
    s.doc = ws.document(td["uri"].get<std::string>());
    if (!s.doc) return true;
    s.line = pos["line"].get<size_t>();
    if (s.line >= s.doc->lines.size()) {
        s.doc = nullptr;
        return true;
    }
    s.byte = s.doc->text.byteColumn(s.line, pos["character"].get<size_t>());
    return true;
}

std::string userHover(const StoredSymbol& s) {
    std::string md = "```clipper\n";
    md += s.sym.kind == SymbolKind::Procedure ? "PROCEDURE " : "FUNCTION ";
    md += s.sym.signature + "\n```\n";
    if (!s.sym.header.empty()) md += "\n" + s.sym.header + "\n";
    if (!s.sym.params.empty()) {
        md += "\n**Parámetros:** ";
        for (size_t i = 0; i < s.sym.params.size(); ++i)
            md += (i ? ", " : "") + ("`" + s.sym.params[i] + "`");
        md += "\n";
    }
    return md;
}

// The syntax of a function on one line, and its arguments' spans in it.
json signatureOf(const std::string& label, std::string doc) {
    json params = json::array();
    size_t open = label.find('(');
    if (open != std::string::npos) {
        int depth = 0, bracket = 0;
        size_t start = open + 1;
        const SourceText units(label);  // offsets in UTF-16 units, as the protocol counts them
        auto push = [&](size_t from, size_t to) {
            while (from < to && label[from] == ' ') ++from;
            while (to > from && label[to - 1] == ' ') --to;
            if (to > from)
                params.push_back(
                    {{"label", {units.utf16Column(0, from), units.utf16Column(0, to)}}});
        };
        for (size_t i = open; i < label.size(); ++i) {
            char c = label[i];
            if (c == '(')
                ++depth;
            else if (c == ')') {
                if (--depth == 0) {
                    push(start, i);
                    break;
                }
            } else if (c == '[')
                ++bracket;
            else if (c == ']')
                --bracket;
            else if (c == ',' && depth == 1 && bracket == 0) {
                push(start, i);
                start = i + 1;
            }
        }
    }
    json sig = {{"label", label}, {"parameters", params}};
    if (!doc.empty()) sig["documentation"] = {{"kind", "markdown"}, {"value", std::move(doc)}};
    return sig;
}

std::string joinSyntax(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) {
        if (!s.empty()) s += ' ';
        s += l;
    }
    return s;
}

std::vector<std::string> texts(const std::vector<Word>& words) {
    std::vector<std::string> t;
    for (const auto& w : words) t.push_back(w.text);
    return t;
}

// The COMANDOS entry of an "@" line: the clause the cursor is on, or the
// line's first clause.
std::string atClause(std::string_view line, std::string_view kind, size_t byte) {
    static const std::vector<std::string> clauses = {"SAY", "GET", "BOX", "TO", "CLEAR", "PROMPT"};
    if (auto w = wordAt(line, kind, byte)) {
        std::string u = upperAscii(w->text);
        if (std::find(clauses.begin(), clauses.end(), u) != clauses.end()) return u;
    }
    size_t i = 0;
    while (i < line.size()) {
        if (auto w = wordAt(line, kind, i); w && w->start == i) {
            std::string u = upperAscii(w->text);
            if (std::find(clauses.begin(), clauses.end(), u) != clauses.end()) return u;
            i = w->end;
        } else {
            ++i;
        }
    }
    return {};
}

}  // namespace

LanguageServer::LanguageServer(std::string dataDir) : dataDir_(std::move(dataDir)) {}

json LanguageServer::malformed() const {
    return errorReply(nullptr, kParseError, "Parse error");
}

std::vector<json> LanguageServer::handle(const json& message) {
    std::vector<json> out;
    if (!message.is_object() || !message.contains("method") || !message["method"].is_string()) {
        // A reply from the client (to nothing we asked) or no request at all.
        if (message.is_object() && (message.contains("result") || message.contains("error")))
            return out;
        out.push_back(errorReply(
            message.is_object() && message.contains("id") ? message["id"] : json(nullptr),
            kInvalidRequest, "Invalid Request"));
        return out;
    }
    const std::string method = message["method"].get<std::string>();
    const bool isRequest = message.contains("id");
    const json id = isRequest ? message["id"] : json(nullptr);
    const json params = message.contains("params") ? message["params"] : json::object();
    if (method == "exit") {
        exited_ = true;
        return out;
    }
    if (!initialized_ && method != "initialize") {
        if (isRequest)
            out.push_back(errorReply(id, kServerNotInitialized, "Server not initialized"));
        return out;
    }
    if (shutdown_ && isRequest) {
        out.push_back(errorReply(id, kInvalidRequest, "Shutdown already asked"));
        return out;
    }
    try {
        json result = dispatch(method, params, out);
        if (isRequest) {
            if (result.is_object() && result.contains("__unknown"))
                out.push_back(errorReply(id, kMethodNotFound, "Method not found: " + method));
            else if (result.is_object() && result.contains("__invalid"))
                out.push_back(errorReply(id, kInvalidParams, "Invalid params"));
            else
                out.insert(out.begin(), reply(id, std::move(result)));
        }
    } catch (const json::exception&) {
        if (isRequest) out.push_back(errorReply(id, kInvalidParams, "Invalid params"));
    }
    return out;
}

json LanguageServer::dispatch(const std::string& method, const json& params,
                              std::vector<json>& out) {
    auto publish = [&](const std::string& uri) {
        out.push_back({{"jsonrpc", "2.0"},
                       {"method", "textDocument/publishDiagnostics"},
                       {"params", {{"uri", uri}, {"diagnostics", diagnostics(uri)}}}});
    };
    if (method == "initialize") return initialize(params);
    if (method == "initialized") {
        if (!scanned_ && !root_.empty()) ws_.scan(root_);
        scanned_ = true;
        return nullptr;
    }
    if (method == "shutdown") {
        shutdown_ = true;
        return nullptr;
    }
    if (method == "textDocument/didOpen") {
        const json& td = params.at("textDocument");
        std::string uri = td.at("uri").get<std::string>();
        ws_.open(uri, td.at("text").get<std::string>());
        publish(uri);
        return nullptr;
    }
    if (method == "textDocument/didChange") {
        changed(params);
        publish(params.at("textDocument").at("uri").get<std::string>());
        return nullptr;
    }
    if (method == "textDocument/didSave") {
        std::string uri = params.at("textDocument").at("uri").get<std::string>();
        if (params.contains("text") && params["text"].is_string())
            ws_.open(uri, params["text"].get<std::string>());
        publish(uri);
        return nullptr;
    }
    if (method == "textDocument/didClose") {
        std::string uri = params.at("textDocument").at("uri").get<std::string>();
        ws_.close(uri);
        out.push_back({{"jsonrpc", "2.0"},
                       {"method", "textDocument/publishDiagnostics"},
                       {"params", {{"uri", uri}, {"diagnostics", json::array()}}}});
        return nullptr;
    }
    if (method == "workspace/didChangeWatchedFiles") {
        for (const auto& ch : params.at("changes")) {
            std::string uri = ch.at("uri").get<std::string>();
            if (ch.value("type", 2) == 3)
                ws_.remove(uri);
            else
                ws_.reload(uri);
        }
        return nullptr;
    }
    if (method == "textDocument/hover") return hover(params);
    if (method == "textDocument/completion") return completion(params);
    if (method == "textDocument/signatureHelp") return signatureHelp(params);
    if (method == "textDocument/documentSymbol") return documentSymbol(params);
    if (method == "textDocument/definition") return definition(params);
    // Notifications the server has no use for ($/cancelRequest, ...).
    return {{"__unknown", true}};
}

json LanguageServer::initialize(const json& params) {
    if (initialized_) return {{"__invalid", true}};
    initialized_ = true;
    if (params.is_object()) {
        if (params.contains("rootUri") && params["rootUri"].is_string())
            root_ = uriToPath(params["rootUri"].get<std::string>());
        else if (params.contains("rootPath") && params["rootPath"].is_string())
            root_ = params["rootPath"].get<std::string>();
        if (params.contains("workspaceFolders") && params["workspaceFolders"].is_array() &&
            !params["workspaceFolders"].empty() && params["workspaceFolders"][0].contains("uri"))
            root_ = uriToPath(params["workspaceFolders"][0]["uri"].get<std::string>());
    }
    if (!dataDir_.empty()) refs_.load(dataDir_);
    json caps = {
        {"positionEncoding", "utf-16"},
        {"textDocumentSync",
         {{"openClose", true}, {"change", 2}, {"save", {{"includeText", true}}}}},
        {"hoverProvider", true},
        {"completionProvider", {{"resolveProvider", false}}},
        {"signatureHelpProvider", {{"triggerCharacters", {"(", ","}}}},
        {"documentSymbolProvider", true},
        {"definitionProvider", true},
    };
    return {{"capabilities", caps}, {"serverInfo", {{"name", "dorvan"}, {"version", "1.0"}}}};
}

void LanguageServer::changed(const json& params) {
    std::string uri = params.at("textDocument").at("uri").get<std::string>();
    const Document* doc = ws_.document(uri);
    std::string text = doc ? doc->text.text() : std::string();
    for (const auto& ch : params.at("contentChanges")) {
        if (!ch.contains("range")) {
            text = ch.at("text").get<std::string>();
            continue;
        }
        SourceText t(text);
        auto offset = [&](const json& p) {
            size_t line = p.at("line").get<size_t>();
            if (line >= t.lineCount()) return text.size();
            size_t start = t.line(line).data() - t.text().data();
            return start + t.byteColumn(line, p.at("character").get<size_t>());
        };
        size_t a = offset(ch["range"]["start"]), b = offset(ch["range"]["end"]);
        if (b < a) std::swap(a, b);
        text.replace(a, b - a, ch.at("text").get<std::string>());
    }
    ws_.open(uri, std::move(text));
}

json LanguageServer::hover(const json& params) const {
    Spot s;
    if (!spotOf(ws_, params, s)) return {{"__invalid", true}};
    if (!s.doc) return nullptr;
    std::string_view line = s.doc->lines[s.line];
    const std::string& kind = s.doc->kinds[s.line].kind;
    if (s.byte < kind.size() && kind[s.byte] != 'c') return nullptr;
    auto answer = [&](const std::string& md, size_t b1, size_t b2) -> json {
        return {{"contents", {{"kind", "markdown"}, {"value", md}}},
                {"range", range(s.line, s.doc->text.utf16Column(s.line, b1), s.line,
                                s.doc->text.utf16Column(s.line, b2))}};
    };
    size_t first = 0;
    auto words = statementWords(s.doc->lines, s.doc->kinds, s.line, 4, &first);
    if (first == s.line && !words.empty() && s.byte >= words.front().start) {
        if (words.front().text == "@") {
            std::string clause = atClause(line, kind, s.byte);
            size_t used = 0;
            if (!clause.empty())
                if (const auto* e = refs_.command({"@..." + clause}, &used)) {
                    if (auto w = wordAt(line, kind, s.byte))
                        return answer(e->markdown, w->start, w->end);
                    return answer(e->markdown, words.front().start, words.front().end);
                }
        } else {
            size_t used = 0;
            if (const auto* e = refs_.command(texts(words), &used))
                // "USE (cFile)" is the command; "DBEDIT( ... )" alone on a line the function.
                if (s.byte <= words[used - 1].end &&
                    !(used == 1 && callsAt(line, kind, words.front().end) &&
                      refs_.function(words.front().text)))
                    return answer(e->markdown, words.front().start, words[used - 1].end);
        }
    }
    auto w = wordAt(line, kind, s.byte);
    if (!w) return nullptr;
    auto defs = ws_.definitions(w->text);
    if (!defs.empty()) return answer(userHover(*defs.front().symbol), w->start, w->end);
    if (const auto* e = refs_.function(w->text)) return answer(e->markdown, w->start, w->end);
    return nullptr;
}

json LanguageServer::completion(const json& params) const {
    Spot s;
    if (!spotOf(ws_, params, s)) return {{"__invalid", true}};
    json items = json::array();
    if (!s.doc) return items;
    std::string_view line = s.doc->lines[s.line];
    const std::string& kind = s.doc->kinds[s.line].kind;
    size_t start = s.byte;
    while (start > 0 && kind[start - 1] == 'c' &&
           (std::isalnum(static_cast<unsigned char>(line[start - 1])) || line[start - 1] == '_'))
        --start;
    if (s.byte > 0 && s.byte <= kind.size() && kind[s.byte - 1] != 'c') return items;
    std::string prefix = upperAscii(line.substr(start, s.byte - start));
    auto editRange = [&](size_t from) {
        return range(s.line, s.doc->text.utf16Column(s.line, from), s.line,
                     s.doc->text.utf16Column(s.line, s.byte));
    };
    auto matches = [&](const std::string& name, const std::string& typed) {
        return upperAscii(name).compare(0, typed.size(), typed) == 0;
    };
    for (const auto& e : refs_.entries()) {
        if (e.subject != "FUNCIONS") continue;
        std::string name = e.name.substr(0, e.name.find('('));
        if (!matches(name, prefix)) continue;
        items.push_back({{"label", name},
                         {"kind", 3},
                         {"detail", e.syntax.empty() ? e.title : joinSyntax(e.syntax)},
                         {"documentation", {{"kind", "markdown"}, {"value", e.markdown}}},
                         {"textEdit", {{"range", editRange(start)}, {"newText", name}}}});
    }
    // Commands: the words typed since the statement began.
    size_t first = 0;
    auto words = statementWords(s.doc->lines, s.doc->kinds, s.line, 4, &first);
    if (first == s.line) {
        size_t from = words.empty() ? start : words.front().start;
        std::string typed = upperAscii(line.substr(from, s.byte - from));
        bool atStatement = words.empty() || (words.back().end >= s.byte || start == s.byte);
        if (atStatement)
            for (const auto& e : refs_.entries()) {
                if (e.subject != "COMANDOS" || !matches(e.name, typed)) continue;
                items.push_back({{"label", e.name},
                                 {"kind", 14},
                                 {"detail", e.syntax.empty() ? e.title : e.syntax.front()},
                                 {"documentation", {{"kind", "markdown"}, {"value", e.markdown}}},
                                 {"textEdit", {{"range", editRange(from)}, {"newText", e.name}}}});
            }
    }
    // The workspace's own functions.
    for (const auto& f : ws_.functions()) {
        const auto& sym = f.symbol->sym;
        if (!matches(sym.name, prefix)) continue;
        json item = {{"label", sym.name},
                     {"kind", 3},
                     {"detail", sym.signature},
                     {"textEdit", {{"range", editRange(start)}, {"newText", sym.name}}}};
        if (!sym.header.empty())
            item["documentation"] = {{"kind", "markdown"}, {"value", sym.header}};
        items.push_back(std::move(item));
    }
    return items;
}

json LanguageServer::signatureHelp(const json& params) const {
    Spot s;
    if (!spotOf(ws_, params, s)) return {{"__invalid", true}};
    if (!s.doc) return nullptr;
    auto call = openCallAt(s.doc->lines[s.line], s.doc->kinds[s.line].kind, s.byte);
    if (!call) return nullptr;
    json sig;
    auto defs = ws_.definitions(call->name);
    if (!defs.empty()) {
        sig = signatureOf(defs.front().symbol->sym.signature, defs.front().symbol->sym.header);
    } else if (const auto* e = refs_.function(call->name)) {
        sig = signatureOf(joinSyntax(e->syntax), "");
    } else {
        return nullptr;
    }
    size_t count = sig["parameters"].size();
    size_t active = count == 0 ? 0 : std::min(call->argument, count - 1);
    sig["activeParameter"] = active;
    return {
        {"signatures", json::array({sig})}, {"activeSignature", 0}, {"activeParameter", active}};
}

json LanguageServer::documentSymbol(const json& params) const {
    if (!params.is_object() || !params.contains("textDocument") ||
        !params["textDocument"].contains("uri"))
        return {{"__invalid", true}};
    const Document* doc = ws_.document(params["textDocument"]["uri"].get<std::string>());
    json list = json::array();
    if (!doc) return list;
    for (const auto& s : doc->symbols) {
        int kind = 12;  // Function
        std::string detail = s.sym.isStatic ? "STATIC " : "";
        switch (s.sym.kind) {
            case SymbolKind::Function:
                detail += "FUNCTION";
                break;
            case SymbolKind::Procedure:
                detail += "PROCEDURE";
                break;
            case SymbolKind::Define:
                kind = 14, detail = "#define";
                break;
            case SymbolKind::Command:
                kind = 25, detail = "#command";
                break;
        }
        size_t last = std::max(s.sym.line, s.sym.endLine);
        json sel = range(s.sym.line, s.col16, s.sym.line, s.end16);
        json whole =
            range(s.sym.line, 0, last, doc->text.utf16Column(last, doc->lines[last].size()));
        list.push_back({{"name", s.sym.name},
                        {"detail", detail},
                        {"kind", kind},
                        {"range", whole},
                        {"selectionRange", sel}});
    }
    return list;
}

json LanguageServer::definition(const json& params) const {
    Spot s;
    if (!spotOf(ws_, params, s)) return {{"__invalid", true}};
    json list = json::array();
    if (!s.doc) return list;
    auto w = wordAt(s.doc->lines[s.line], s.doc->kinds[s.line].kind, s.byte);
    if (!w) return list;
    for (const auto& f : ws_.definitions(w->text))
        list.push_back({{"uri", f.uri},
                        {"range", range(f.symbol->sym.line, f.symbol->col16, f.symbol->sym.line,
                                        f.symbol->end16)}});
    return list;
}

json LanguageServer::diagnostics(const std::string& uri) const {
    json list = json::array();
    const Document* doc = ws_.document(uri);
    if (!doc) return list;
    for (size_t n = 0; n < doc->lines.size(); ++n) {
        const LineKinds& k = doc->kinds[n];
        if (!k.openString) continue;
        list.push_back({{"range", range(n, doc->text.utf16Column(n, k.openStringAt), n,
                                        doc->text.utf16Column(n, doc->lines[n].size()))},
                        {"severity", 3},
                        {"source", "dorvan"},
                        {"message",
                         "Cadena sin terminar: falta la comilla de cierre "
                         "(ERROR: Mensajes del compilador)."}});
    }
    // An unknown header may make any name; then no name is called unknown.
    for (const auto& inc : doc->includes) {
        std::string base = inc.substr(
            inc.find_last_of("/\\") == std::string::npos ? 0 : inc.find_last_of("/\\") + 1);
        std::string lowerBase = base;
        for (auto& c : lowerBase)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (std::find(kStandardHeaders.begin(), kStandardHeaders.end(), lowerBase) ==
                kStandardHeaders.end() &&
            !ws_.hasHeader(base))
            return list;
    }
    if (refs_.entries().empty()) return list;  // no reference to compare with
    for (const auto& c : scanCalls(doc->lines, doc->kinds)) {
        std::string u = upperAscii(c.name);
        if (u.compare(0, 2, "__") == 0) continue;
        if (std::find(kAlsoKnown.begin(), kAlsoKnown.end(), u) != kAlsoKnown.end()) continue;
        if (refs_.function(c.name) || !ws_.definitions(c.name).empty() || ws_.defines(c.name))
            continue;
        list.push_back({{"range", range(c.line, doc->text.utf16Column(c.line, c.start), c.line,
                                        doc->text.utf16Column(c.line, c.end))},
                        {"severity", 3},
                        {"source", "dorvan"},
                        {"message", std::string(c.name) + "(): " + kUnknownFunction}});
    }
    return list;
}

int runLanguageServer() {
    // A client that goes away is an end, not a signal.
    ::signal(SIGPIPE, SIG_IGN);
    auto dir = findDataDir(DataPlaces::fromProcess());
    LanguageServer server(dir ? *dir : std::string());
    RpcReader in(STDIN_FILENO);
    std::string body;
    auto send = [](const json& j) {
        return writeMessage(STDOUT_FILENO, j.dump(-1, ' ', false, json::error_handler_t::replace));
    };
    while (!server.exited()) {
        auto status = in.next(body);
        if (status == RpcReader::Status::End) break;
        if (status == RpcReader::Status::Malformed) {
            if (!send(server.malformed())) break;
            continue;
        }
        json msg = json::parse(body, nullptr, false);
        if (msg.is_discarded()) {
            if (!send(server.malformed())) break;
            continue;
        }
        for (const auto& o : server.handle(msg))
            if (!send(o)) return 1;
    }
    return server.exitCode();
}

}  // namespace dorvan::lsp
