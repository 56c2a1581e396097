#pragma once
// A help table in a folder of its own, the current directory for the test.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../support/headless_fixture.hpp"
#include "controls/buttonbar.hpp"
#include "help/help.hpp"
#include "runtime/tables/tables.hpp"

namespace dorvan {

namespace fs = std::filesystem;

struct Topic {
    std::string title;
    std::vector<std::string> lines;
    std::string related;
};

class Help : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        dir = fs::temp_directory_path() /
              ("dorvan-help-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        old = fs::current_path();
        fs::current_path(dir);
    }
    void TearDown() override {
        DBCLOSEALL();
        fs::current_path(old);
        fs::remove_all(dir);
    }
    void makeTable(const std::vector<Topic>& topics, const std::string& name = "CURSO") {
        DBCREATE(name, {{"TITULO", 'C', 64, 0}, {"TEXTO", 'M', 10, 0}, {"ADEMAS", 'C', 254, 0}});
        DBUSEAREA(name);
        for (const auto& t : topics) {
            DBAPPEND();
            FIELDPUT("TITULO", t.title);
            std::string text;
            for (size_t i = 0; i < t.lines.size(); ++i) text += (i ? "\r\n" : "") + t.lines[i];
            FIELDPUT("TEXTO", text);
            FIELDPUT("ADEMAS", t.related);
        }
        DBCLOSEALL();
    }
    // Lines "linea 1" to "linea n"; from "linea 101" on for a base of 100.
    static std::vector<std::string> numbered(int n, int base = 0) {
        std::vector<std::string> v;
        for (int i = 1; i <= n; ++i) v.push_back("linea " + std::to_string(base + i));
        return v;
    }
    // The number of the line shown on a row of the text area, 0 when blank.
    static int lineOn(const Screen& s, int row) {
        std::string t = RTRIM(rowText(s, row, 8, 20));
        if (t.rfind("linea ", 0) != 0) return 0;
        return std::stoi(t.substr(6));
    }
    fs::path dir, old;
};

}  // namespace dorvan
