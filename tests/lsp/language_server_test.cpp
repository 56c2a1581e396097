// The language server driven as an editor drives it, on a small reference
// and a workspace folder of its own.
#include "lsp/language_server.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "lsp/json_rpc.hpp"
#include "lsp/source_text.hpp"
#include "runtime/codepage/codepage.hpp"

namespace dorvan::lsp {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

const char* kMain =
    "#include \"inkey.ch\"\n"                               // 0
    "#define MAXIMO 10\n"                                   // 1
    "// Abre la tabla de clientes.\n"                       // 2
    "FUNCTION Abrir( cNombre, lNueva )\n"                   // 3
    "   USE (cNombre) NEW\n"                                // 4
    "RETURN dbedit( 1, 2, 20, 70 )\n"                       // 5
    "STATIC PROC Cuenta\n"                                  // 6
    "   REPL Saldo WITH 0\n"                                // 7
    "   INDE ON Codigo TO Clientes\n"                       // 8
    "   @ 1, 2 SAY \"DBEDIT(\" GET x\n"                     // 9
    "   x := Informe( 3 ) + Nada( 1 ) + o:Metodo( 2 )\n"    // 10
    "   * DBEDIT( en un comentario\n"                       // 11
    "   y := TBCOLUMNNEWX( 1 ) + Clientes->( RECNO( ) )\n"  // 12
    "   z := \"ñ😀\" + DBEDIT( 1, \n"                        // 13
    "RETURN\n";                                             // 14

const char* kOther =
    "* Informe de ventas del mes nMes.\n"
    "FUNCTION Informe( nMes )\n"
    "RETURN nMes\n";

std::string topicText(const std::string& name, const std::string& syntax) {
    return CP850("^9 " + name + " ^Z\r\n^9 Sintaxis ^Z\r\n^8 " + syntax +
                 " ^Z\r\n^9 Argumentos ^Z\r\n<nSup> la fila de arriba.\r\n^9 Devuelve ^Z\r\n"
                 "Siempre NIL.\r\n^9 Descripción ^Z\r\nMuestra ^3registros^Z.\r\n^9 Ejemplo ^Z\r\n"
                 "^4 USE Clientes ^Z\r\n^4 " +
                 name + " ^Z\r\n\r\nOtro:\r\n^4 QUIT ^Z\r\n");
}

class ServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("dorvan-lsp-" + std::to_string(::getpid()));
        fs::create_directories(root / "sub");
        std::ofstream(root / "sub" / "informe.prg") << kOther;
        std::ofstream(root / "main.prg") << kMain;
        auto& r = server.reference();
        r.addTopic("FUNCIONS", CP850("Cómo leer esta referencia"), "texto", "");
        r.addTopic("FUNCIONS", "DBEDIT() Examina registros",
                   topicText("DBEDIT()", "DBEDIT( [<nSup>], [<nIzq>], [<nInf>] ) --> NIL"),
                   "BROWSE()");
        r.addTopic("FUNCIONS", "TBCOLUMNNEW() Crea una columna",
                   topicText("TBCOLUMNNEW()", "TBCOLUMNNEW( <c>, <b> )"), "");
        r.addTopic("FUNCIONS", "RECNO() Número de registro", topicText("RECNO()", "RECNO() --> n"),
                   "");
        for (const char* c : {"REPLACE", "INDEX ON", "@...SAY", "@...GET", "USE"})
            r.addTopic("COMANDOS", c, topicText(c, std::string(c) + " <x>"), "");
        uri = pathToUri((root / "main.prg").string());
        auto out = send({{"id", 1},
                         {"method", "initialize"},
                         {"params", {{"rootUri", pathToUri(root.string())}}}});
        ASSERT_EQ(out.size(), 1u);
        ASSERT_TRUE(out[0]["result"]["capabilities"]["hoverProvider"].get<bool>());
        send({{"method", "initialized"}, {"params", json::object()}});
        opened = send(
            {{"method", "textDocument/didOpen"},
             {"params",
              {{"textDocument",
                {{"uri", uri}, {"languageId", "clipper"}, {"version", 1}, {"text", kMain}}}}}});
    }
    void TearDown() override { fs::remove_all(root); }

    std::vector<json> send(json m) {
        m["jsonrpc"] = "2.0";
        return server.handle(m);
    }
    json ask(const char* method, int line, int character) {
        auto out = send({{"id", 7},
                         {"method", method},
                         {"params",
                          {{"textDocument", {{"uri", uri}}},
                           {"position", {{"line", line}, {"character", character}}}}}});
        EXPECT_FALSE(out.empty());
        return out.empty() ? json() : out[0];
    }
    std::string hover(int line, int character) {
        json r = ask("textDocument/hover", line, character)["result"];
        return r.is_null() ? std::string() : r["contents"]["value"].get<std::string>();
    }

    fs::path root;
    std::string uri;
    LanguageServer server{""};
    std::vector<json> opened;
};

TEST_F(ServerTest, HoverFindsTheEntryByTheCourseNameRule) {
    struct Case {
        int line, character;
        const char* expect;  // in the Markdown; "" for no answer
    } cases[] = {
        {5, 8, "### DBEDIT() Examina registros"},  // small letters
        {7, 4, "### REPLACE"},                     // four letters of REPLACE
        {8, 5, "### INDEX ON"},                    // INDE ON
        {9, 12, "### @...SAY"},
        {9, 26, "### @...GET"},
        {9, 3, "### @...SAY"},  // the "@": the line's first clause
        {4, 4, "### USE"},
        {12, 10, "### TBCOLUMNNEW()"},  // ten significant characters
        {12, 42, "### RECNO()"},
        {10, 10, "Informe de ventas del mes nMes."},  // a function of another file
        {3, 11, "FUNCTION Abrir( cNombre, lNueva )"},
        {9, 18, ""},               // inside a string
        {11, 6, ""},               // inside a comment
        {10, 24, ""},              // a function nobody defines
        {13, 19, "### DBEDIT()"},  // after a letter and an emoji
    };
    for (const auto& c : cases) {
        std::string md = hover(c.line, c.character);
        if (*c.expect)
            EXPECT_NE(md.find(c.expect), std::string::npos) << c.line << ":" << c.character << "\n"
                                                            << md;
        else
            EXPECT_EQ(md, "") << c.line << ":" << c.character;
    }
    std::string md = hover(5, 8);
    for (const char* part :
         {"```clipper\nDBEDIT( [<nSup>]", "**Argumentos**", "\\<nSup\\> la fila", "**Devuelve**",
          "`registros`", "```clipper\nUSE Clientes\nDBEDIT()\n```", "BROWSE()"})
        EXPECT_NE(md.find(part), std::string::npos) << part << "\n" << md;
    EXPECT_EQ(md.find("QUIT"), std::string::npos) << "only the first example";
}

TEST_F(ServerTest, RangesCountUtf16Units) {
    // "ñ" is one unit and the emoji two: DBEDIT starts at unit 16 of line 13.
    json r = ask("textDocument/hover", 13, 17)["result"];
    ASSERT_FALSE(r.is_null());
    EXPECT_EQ(r["range"]["start"]["character"], 16);
    EXPECT_EQ(r["range"]["end"]["character"], 22);
}

TEST_F(ServerTest, CompletionSignatureSymbolsAndDefinition) {
    // Completion of "dbe" on a fresh line: the function, with its syntax.
    send({{"method", "textDocument/didChange"},
          {"params",
           {{"textDocument", {{"uri", uri}, {"version", 2}}},
            {"contentChanges",
             {{{"range",
                {{"start", {{"line", 14}, {"character", 0}}},
                 {"end", {{"line", 14}, {"character", 0}}}}},
               {"text", "   dbe\n   INDE\n"}}}}}}});
    json items = ask("textDocument/completion", 14, 6)["result"];
    bool found = false;
    for (const auto& i : items)
        if (i["label"] == "DBEDIT") {
            found = true;
            EXPECT_NE(i["detail"].get<std::string>().find("DBEDIT( [<nSup>]"), std::string::npos);
        }
    EXPECT_TRUE(found) << items.dump();
    items = ask("textDocument/completion", 15, 7)["result"];
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items[0]["label"], "INDEX ON");
    items = ask("textDocument/completion", 10, 11)["result"];  // "Inf": the workspace's own
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]["label"], "Informe");

    json sig = ask("textDocument/signatureHelp", 13, 27)["result"];
    ASSERT_FALSE(sig.is_null());
    EXPECT_EQ(sig["activeParameter"], 1);
    EXPECT_EQ(sig["signatures"][0]["parameters"].size(), 3u);
    auto label = sig["signatures"][0]["label"].get<std::string>();
    auto span = sig["signatures"][0]["parameters"][1]["label"];
    EXPECT_EQ(label.substr(span[0].get<size_t>(), span[1].get<size_t>() - span[0].get<size_t>()),
              "[<nIzq>]");

    auto out = send({{"id", 8},
                     {"method", "textDocument/documentSymbol"},
                     {"params", {{"textDocument", {{"uri", uri}}}}}});
    std::vector<std::string> names;
    for (const auto& s : out[0]["result"])
        names.push_back(s["name"].get<std::string>() + "/" + s["detail"].get<std::string>());
    EXPECT_EQ(names, (std::vector<std::string>{"MAXIMO/#define", "Abrir/FUNCTION",
                                               "Cuenta/STATIC PROCEDURE"}));

    json def = ask("textDocument/definition", 10, 10)["result"];
    ASSERT_EQ(def.size(), 1u);
    EXPECT_EQ(def[0]["uri"], pathToUri((root / "sub" / "informe.prg").string()));
    EXPECT_EQ(def[0]["range"]["start"]["line"], 1);
}

TEST_F(ServerTest, EditsAndSavesKeepTheWorkspaceCurrent) {
    send({{"method", "textDocument/didChange"},
          {"params",
           {{"textDocument", {{"uri", uri}, {"version", 2}}},
            {"contentChanges",
             {{{"text", std::string(kMain) + "FUNCTION Nada( n )\nRETURN n\n"}}}}}}});
    json def = ask("textDocument/definition", 10, 24)["result"];
    ASSERT_EQ(def.size(), 1u);
    EXPECT_EQ(def[0]["range"]["start"]["line"], 15);
    // Another file changed on disk and announced: read again.
    std::ofstream(root / "sub" / "informe.prg")
        << "\n\nFUNCTION Informe( nMes, nAnio )\nRETURN 0\n";
    send({{"method", "workspace/didChangeWatchedFiles"},
          {"params",
           {{"changes",
             {{{"uri", pathToUri((root / "sub" / "informe.prg").string())}, {"type", 2}}}}}}});
    def = ask("textDocument/definition", 10, 10)["result"];
    ASSERT_EQ(def.size(), 1u);
    EXPECT_EQ(def[0]["range"]["start"]["line"], 2);
}

TEST_F(ServerTest, DiagnosticsOnlyWhereSure) {
    ASSERT_FALSE(opened.empty());
    const json& diags = opened.back()["params"]["diagnostics"];
    std::vector<std::string> messages;
    for (const auto& d : diags) {
        EXPECT_EQ(d["severity"], 3);
        messages.push_back(d["message"].get<std::string>());
    }
    // Nada() is unknown; Metodo is a method, USE( a command, TBCOLUMNNEWX
    // the reference's function by its ten characters, Informe the workspace's.
    ASSERT_EQ(messages.size(), 1u) << diags.dump(1);
    EXPECT_EQ(messages[0], "Nada(): no es una función de Clipper 5.2 ni de este proyecto");

    auto out = send({{"method", "textDocument/didChange"},
                     {"params",
                      {{"textDocument", {{"uri", uri}, {"version", 3}}},
                       {"contentChanges",
                        {{{"text",
                           "#include \"propio.ch\"\nx := Nada( 1 )\n? \"abierta\ny := 'bien' + "
                           "[it's]\n"}}}}}}});
    ASSERT_FALSE(out.empty());
    const json& d = out.back()["params"]["diagnostics"];
    ASSERT_EQ(d.size(), 1u) << d.dump(1);  // an unknown header may define Nada
    EXPECT_EQ(d[0]["range"]["start"]["line"], 2);
    EXPECT_NE(d[0]["message"].get<std::string>().find("Cadena sin terminar"), std::string::npos);
}

TEST(Protocol, ErrorsAsTheProtocolSays) {
    LanguageServer s("");
    auto one = [&](json m) {
        m["jsonrpc"] = "2.0";
        auto out = s.handle(m);
        return out.empty() ? json() : out[0];
    };
    EXPECT_EQ(one({{"id", 1}, {"method", "textDocument/hover"}})["error"]["code"], -32002);
    EXPECT_TRUE(
        one({{"id", 2}, {"method", "initialize"}, {"params", json::object()}}).contains("result"));
    EXPECT_EQ(one({{"id", 3}, {"method", "no/such"}})["error"]["code"], -32601);
    EXPECT_TRUE(one({{"method", "$/cancelRequest"}, {"params", {{"id", 3}}}}).is_null());
    EXPECT_EQ(one({{"id", 4},
                   {"method", "textDocument/hover"},
                   {"params", {{"textDocument", 5}}}})["error"]["code"],
              -32602);
    EXPECT_EQ(one({{"id", 5}})["error"]["code"], -32600);
    EXPECT_TRUE(one({{"id", 6}, {"result", nullptr}}).is_null());  // a reply to nothing asked
    json h = one({{"id", 7},
                  {"method", "textDocument/hover"},
                  {"params",
                   {{"textDocument", {{"uri", "file:///no/such.prg"}}},
                    {"position", {{"line", 0}, {"character", 0}}}}}});
    EXPECT_TRUE(h["result"].is_null());
    EXPECT_EQ(s.exitCode(), 1);
    EXPECT_TRUE(one({{"id", 8}, {"method", "shutdown"}})["result"].is_null());
    EXPECT_EQ(one({{"id", 9}, {"method", "textDocument/hover"}})["error"]["code"], -32600);
    one({{"method", "exit"}});
    EXPECT_TRUE(s.exited());
    EXPECT_EQ(s.exitCode(), 0);
}

TEST(Protocol, FramesGoodAndBad) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    std::string input =
        "Content-Length: 2\r\n\r\n{}"
        "Content-Type: x\r\nContent-Length: 3\r\n\r\n[1]"
        "Content-Length: -4\r\n\r\n"
        "garbage without colon\r\n\r\n"
        "Content-Length: 99999999999\r\n\r\n"
        "Content-Length: 10\r\n\r\n{\"a\"";
    ASSERT_EQ(::write(fds[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
    ::close(fds[1]);
    RpcReader r(fds[0]);
    std::string body;
    using S = RpcReader::Status;
    EXPECT_EQ(r.next(body), S::Message);
    EXPECT_EQ(body, "{}");
    EXPECT_EQ(r.next(body), S::Message);
    EXPECT_EQ(body, "[1]");
    EXPECT_EQ(r.next(body), S::Malformed);
    EXPECT_EQ(r.next(body), S::Malformed);
    // A huge length reads to the end of the input, holding none of it.
    EXPECT_EQ(r.next(body), S::End);
    EXPECT_EQ(r.next(body), S::End);
    ::close(fds[0]);
}

TEST(SourceFiles, Cp850WhenNotUtf8) {
    EXPECT_EQ(decodeSourceFile("a \xa4 b"), "a ñ b");  // code page 850
    EXPECT_EQ(decodeSourceFile("a ñ b"), "a ñ b");     // UTF-8 stays
    SourceText t("x ñ😀 DBEDIT\n");
    EXPECT_EQ(t.byteColumn(0, 6), 9u);  // x, blank, ñ, two units of the emoji, blank
    EXPECT_EQ(t.utf16Column(0, 9), 6u);
}

}  // namespace
}  // namespace dorvan::lsp
