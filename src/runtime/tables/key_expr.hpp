#pragma once
// Index key expressions: a field, UPPER(), STR(field[, len[, dec]]),
// DTOS(field), and concatenations with "+".
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/tables/dbf_header.hpp"

namespace dorvan {

class KeyExpr {
public:
    // Throws TableError "Corruption detected" (on file) when the expression
    // is not understood or names no field of the table.
    static KeyExpr parse(std::string_view cExpr, const std::vector<FieldInfo>& fields,
                         const std::string& file);
    // The key of a record (the record bytes, deletion flag first).
    std::string eval(std::string_view record) const;
    int length() const { return len_; }
    int decimals() const { return dec_; }
    bool numeric() const { return numeric_; }
    const std::string& text() const { return text_; }

    struct Node;

private:
    std::shared_ptr<const Node> root_;
    int len_ = 0;
    int dec_ = 0;
    bool numeric_ = false;
    std::string text_;
};

}  // namespace dorvan
