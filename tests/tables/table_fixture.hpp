#pragma once
// Temporary folders and small tables for the table layer's tests.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../support/files.hpp"
#include "runtime/tables/dbf_header.hpp"
#include "runtime/tables/table.hpp"
#include "runtime/tables/table_error.hpp"

namespace dorvan::testing {

class TempDir {
public:
    TempDir() {
        char tmpl[] = "/tmp/dorvan-tables-XXXXXX";
        path_ = mkdtemp(tmpl);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// A table of one character field NAME C(width) holding names, in order.
inline void makeNames(const std::string& path, const std::vector<std::string>& names,
                      int width = 12) {
    Table::create(path, {{"NAME", 'C', width, 0, 0}, {"CODE", 'N', 5, 0, 0}});
    Table t;
    t.open(path);
    int code = 0;
    for (const auto& n : names) {
        t.append();
        t.putText(0, n);
        t.putNumber(1, ++code);
    }
}

// The description of the failure a call raises, "" when none.
template <class F>
ErrorInfo failureOf(F&& f) {
    try {
        f();
    } catch (const TableError& e) {
        return e.info;
    }
    return {};
}

}  // namespace dorvan::testing
