#include "table_image.hpp"

#include <algorithm>
#include <stdexcept>

#include "runtime/tables/collation.hpp"
#include "runtime/tables/dbf_header.hpp"
#include "runtime/tables/file_io.hpp"
#include "runtime/tables/key_expr.hpp"
#include "runtime/tables/memo_file.hpp"
#include "runtime/tables/ntx_file.hpp"
#include "runtime/tables/table.hpp"

namespace dorvan {

namespace {

void stampFixed(DbfHeader& h) {
    h.year = 1993;
    h.month = 1;
    h.day = 1;
}

std::string padTo(std::string s, int n) {
    s.resize(static_cast<size_t>(n), ' ');
    return s;
}

void replaceWith(const std::string& path, const std::string& bytes) {
    ReplacementFile f(path);
    f.write(bytes);
    f.flush();
    f.commit();
}

}  // namespace

void writeHelpTable(const std::string& outDir, const std::string& name,
                    const std::vector<HelpTopic>& topics) {
    DbfHeader h = makeDbfHeader(
        {{"TITULO", 'C', 64, 0, 0}, {"TEXTO", 'M', 10, 0, 0}, {"ADEMAS", 'C', 254, 0, 0}},
        name + ".DBF");
    stampFixed(h);
    h.count = static_cast<uint32_t>(topics.size());
    std::string memo(kMemoBlock, '\0');
    std::string dbf = encodeDbfHeader(h);
    for (const auto& t : topics) {
        if (t.texto.size() > kMemoMax)
            throw std::runtime_error(t.file + ":" + std::to_string(t.line) + ": the text is " +
                                     std::to_string(t.texto.size()) + " bytes, more than " +
                                     std::to_string(kMemoMax) + " (the longest one a memo holds)");
        uint32_t blk = MemoFile::appendTo(memo, t.texto);
        dbf += ' ';
        dbf += padTo(t.titulo, 64);
        dbf += blk ? formatNumber(blk, 10, 0) : std::string(10, ' ');
        dbf += padTo(t.ademas, 254);
    }
    dbf += '\x1A';
    MemoFile::finish(memo);
    replaceWith(outDir + "/" + name + ".DBT", memo);
    replaceWith(outDir + "/" + name + ".DBF", dbf);
}

void writeKeyTable(const std::string& outDir, const std::vector<KeyRow>& rows) {
    DbfHeader h = makeDbfHeader({{"TECLA", 'C', kTeclaWidth, 0, 0},
                                 {"DEFINE", 'C', kDefineWidth, 0, 0},
                                 {"CODIGO", 'N', kCodigoWidth, 0, 0}},
                                "TECLAS.DBF");
    stampFixed(h);
    h.count = static_cast<uint32_t>(rows.size());
    std::string dbf = encodeDbfHeader(h);
    KeyExpr key = KeyExpr::parse(kKeyIndexExpr, h.fields, "TECLAS.NTX");
    struct Keyed {
        std::string sort, key;
        uint32_t recno;
    };
    std::vector<Keyed> keys;
    uint32_t recno = 0;
    for (const auto& r : rows) {
        std::string rec = " " + padTo(r.tecla, kTeclaWidth) + padTo(r.define, kDefineWidth) +
                          formatNumber(r.codigo, kCodigoWidth, 0);
        dbf += rec;
        std::string k = key.eval(rec);
        keys.push_back({collationSortKey(k), k, ++recno});
    }
    dbf += '\x1A';
    std::sort(keys.begin(), keys.end(), [](const Keyed& a, const Keyed& b) {
        int c = a.sort.compare(b.sort);
        return c != 0 ? c < 0 : a.recno < b.recno;
    });
    std::vector<NtxEntry> entries;
    for (auto& k : keys) entries.push_back({k.key, k.recno});
    replaceWith(outDir + "/TECLAS.DBF", dbf);
    replaceWith(outDir + "/TECLAS.NTX",
                encodeNtx(kKeyIndexExpr, static_cast<uint16_t>(key.length()), 0, entries));
}

std::vector<HelpTopic> readHelpTable(const std::string& dbfPath) {
    Table t;
    t.open(dbfPath, true, true);
    int ti = t.fieldPos("TITULO"), tx = t.fieldPos("TEXTO"), ad = t.fieldPos("ADEMAS");
    std::vector<HelpTopic> out;
    for (t.goTop(); !t.eof(); t.skip(1)) {
        HelpTopic h;
        if (ti >= 0) h.titulo = t.getText(ti);
        if (tx >= 0) h.texto = t.getText(tx);
        if (ad >= 0) h.ademas = t.getText(ad);
        h.line = static_cast<int>(t.recNo());
        out.push_back(std::move(h));
    }
    return out;
}

std::vector<KeyRow> readKeyTable(const std::string& dbfPath) {
    Table t;
    t.open(dbfPath, true, true);
    int te = t.fieldPos("TECLA"), de = t.fieldPos("DEFINE"), co = t.fieldPos("CODIGO");
    std::vector<KeyRow> out;
    for (t.goTop(); !t.eof(); t.skip(1)) {
        KeyRow r;
        if (te >= 0) r.tecla = t.getText(te);
        if (de >= 0) r.define = t.getText(de);
        if (co >= 0) r.codigo = static_cast<int>(t.getNumber(co));
        r.line = static_cast<int>(t.recNo());
        out.push_back(std::move(r));
    }
    return out;
}

}  // namespace dorvan
