#pragma once
// Small key tables in a folder of their own, browsed in the window of the
// key-code table: rows 5 to 20, columns 5 to 75.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../support/headless_fixture.hpp"
#include "reference/browser.hpp"
#include "runtime/codepage/codepage.hpp"
#include "runtime/tables/tables.hpp"

namespace dorvan::testing {

class BrowserTest : public HeadlessTest {
protected:
    static constexpr int kCell = A_WW;    // a cell at rest
    static constexpr int kCursor = A_WN;  // the cursor cell
    static constexpr int kColumns[3] = {6, 29, 48};

    void SetUp() override {
        HeadlessTest::SetUp();
        char tmpl[] = "/tmp/dorvan-browse-XXXXXX";
        dir = mkdtemp(tmpl);
        old = std::filesystem::current_path();
        std::filesystem::current_path(dir);
    }
    void TearDown() override {
        WorkArea::get().reset();
        std::filesystem::current_path(old);
        std::filesystem::remove_all(dir);
    }
    // Creates T.DBF with one record per key name (DEFINE "K_" + name, CODIGO
    // its number) and leaves it open, with its index when asked.
    void makeTable(const std::vector<std::string>& keys, bool indexed = false) {
        DBCREATE("T",
                 {{"TECLA", 'C', 20, 0, 0}, {"DEFINE", 'C', 16, 0, 0}, {"CODIGO", 'N', 4, 0, 0}});
        DBUSEAREA("T");
        int n = 0;
        for (const auto& k : keys) {
            DBAPPEND();
            FIELDPUT("TECLA", k);
            FIELDPUT("DEFINE", "K_" + k);
            FIELDPUT("CODIGO", static_cast<double>(++n));
        }
        if (indexed) DBCREATEINDEX("T", "UPPER(TECLA)");
        DBCLOSEAREA();
        DBUSEAREA("T");
        if (indexed) DBSETINDEX("T");
    }
    static std::vector<std::string> numbered(int n) {
        std::vector<std::string> v;
        for (int i = 1; i <= n; ++i) v.push_back((i < 10 ? "K0" : "K") + std::to_string(i));
        return v;
    }
    // Ends the script with Esc and browses the open table.
    void browse(bool lEdit = true) {
        hd->key(K_ESC);
        DBFBROWSE(5, 5, 20, 75, {"TECLA", "DEFINE", "CODIGO"},
                  {"Tecla", CP850("Definición"), CP850("Código")}, lEdit);
    }
    // The key name on data row k (1 to 12).
    static std::string keyOn(const Screen& s, int k) { return RTRIM(rowText(s, 7 + k, 6, 20)); }
    // The data row and column (1-3) of the cursor cell, 0 when none.
    static std::pair<int, int> cursor(const Screen& s) {
        for (int k = 1; k <= 12; ++k)
            for (int c = 0; c < 3; ++c)
                if (s.at(7 + k, kColumns[c]).attr == kCursor) return {k, c + 1};
        return {0, 0};
    }
    static bool shows(const Screen& s, const std::string& what) {
        for (int r = 0; r <= MAXROW; ++r)
            if (rowText(s, r, 0, 80).find(what) != std::string::npos) return true;
        return false;
    }
    // The key names in the order of the open table.
    static std::vector<std::string> inOrder() {
        std::vector<std::string> v;
        for (DBGOTOP(); !DBEOF(); DBSKIP()) v.push_back(RTRIM(FIELDTEXT("TECLA")));
        return v;
    }
    size_t beeps() const {
        size_t n = 0;
        for (auto [hz, secs] : hd->tones())
            if (hz == 400 && std::abs(secs - 3 / 18.2) < 1e-9) ++n;
        return n;
    }
    std::string dir;
    std::filesystem::path old;
};

}  // namespace dorvan::testing
