#include "runtime/tables/key_expr.hpp"

#include <cctype>

#include "runtime/tables/collation.hpp"
#include "runtime/tables/table_error.hpp"

namespace dorvan {

struct KeyExpr::Node {
    enum Kind { Field, Upper, Str, Dtos, Concat } kind = Field;
    FieldInfo field;
    int len = 0, dec = 0;
    std::vector<std::shared_ptr<const Node>> args;
};

namespace {

class Parser {
public:
    Parser(std::string_view s, const std::vector<FieldInfo>& fields, const std::string& file)
        : s_(s), fields_(fields), file_(file) {}

    std::shared_ptr<const KeyExpr::Node> parseAll() {
        auto n = concat();
        skipBlanks();
        if (i_ != s_.size()) fail();
        return n;
    }

private:
    using NodeP = std::shared_ptr<const KeyExpr::Node>;
    [[noreturn]] void fail() { throwCorrupt(file_); }
    void skipBlanks() {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t')) ++i_;
    }
    bool take(char c) {
        skipBlanks();
        if (i_ < s_.size() && s_[i_] == c) {
            ++i_;
            return true;
        }
        return false;
    }
    std::string word() {
        skipBlanks();
        std::string w;
        while (i_ < s_.size() &&
               (std::isalnum(static_cast<unsigned char>(s_[i_])) || s_[i_] == '_'))
            w += static_cast<char>(std::toupper(static_cast<unsigned char>(s_[i_++])));
        // "FIELD->NAME" and "ALIAS->NAME" name the field.
        skipBlanks();
        if (i_ + 1 < s_.size() && s_[i_] == '-' && s_[i_ + 1] == '>') {
            i_ += 2;
            return word();
        }
        return w;
    }
    int number() {
        skipBlanks();
        int v = 0, digits = 0;
        while (i_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_])) && digits < 4) {
            v = v * 10 + (s_[i_++] - '0');
            ++digits;
        }
        if (digits == 0) fail();
        return v;
    }
    int widthOf(const NodeP& n) const {
        switch (n->kind) {
            case KeyExpr::Node::Field:
                return n->field.len;
            case KeyExpr::Node::Upper:
                return widthOf(n->args[0]);
            case KeyExpr::Node::Str:
                return n->len;
            case KeyExpr::Node::Dtos:
                return 8;
            case KeyExpr::Node::Concat: {
                int w = 0;
                for (const auto& a : n->args) w += widthOf(a);
                return w;
            }
        }
        return 0;
    }
    char typeOf(const NodeP& n) const {
        if (n->kind == KeyExpr::Node::Field)
            return n->field.type == 'N' ? 'N' : (n->field.type == 'D' ? 'D' : 'C');
        return 'C';
    }
    NodeP concat() {
        auto first = term();
        if (!take('+')) return first;
        auto n = std::make_shared<KeyExpr::Node>();
        n->kind = KeyExpr::Node::Concat;
        n->args.push_back(first);
        do n->args.push_back(term());
        while (take('+'));
        for (const auto& a : n->args) {
            // Concatenations join texts; a date joins as DTOS.
            if (typeOf(a) == 'N') fail();
        }
        return n;
    }
    NodeP term() {
        std::string w = word();
        if (w.empty()) fail();
        auto n = std::make_shared<KeyExpr::Node>();
        if (take('(')) {
            if (w == "UPPER") {
                n->kind = KeyExpr::Node::Upper;
                n->args.push_back(concat());
                if (typeOf(n->args[0]) != 'C') fail();
            } else if (w == "STR") {
                n->kind = KeyExpr::Node::Str;
                auto f = term();
                if (f->kind != KeyExpr::Node::Field || f->field.type != 'N') fail();
                n->args.push_back(f);
                n->len = 10;
                n->dec = 0;
                if (take(',')) {
                    n->len = number();
                    if (take(',')) n->dec = number();
                }
                if (n->len < 1 || n->len > 30 || n->dec < 0 || n->dec >= n->len) fail();
            } else if (w == "DTOS") {
                n->kind = KeyExpr::Node::Dtos;
                auto f = term();
                if (f->kind != KeyExpr::Node::Field || f->field.type != 'D') fail();
                n->args.push_back(f);
            } else {
                fail();
            }
            if (!take(')')) fail();
            return n;
        }
        for (const auto& f : fields_)
            if (f.name == w) {
                if (f.type == 'M' || f.type == 'L') fail();
                n->kind = KeyExpr::Node::Field;
                n->field = f;
                return n;
            }
        fail();
    }

    std::string_view s_;
    const std::vector<FieldInfo>& fields_;
    const std::string& file_;
    size_t i_ = 0;

public:
    int width(const NodeP& n) const { return widthOf(n); }
    char type(const NodeP& n) const { return typeOf(n); }
};

void evalNode(const KeyExpr::Node& n, std::string_view rec, std::string& out) {
    switch (n.kind) {
        case KeyExpr::Node::Field: {
            auto raw = rec.substr(1 + n.field.offset, n.field.len);
            if (n.field.type == 'N')
                out += formatNumber(parseNumber(raw), n.field.len, n.field.dec);
            else
                out.append(raw);
            return;
        }
        case KeyExpr::Node::Upper: {
            size_t at = out.size();
            evalNode(*n.args[0], rec, out);
            for (size_t i = at; i < out.size(); ++i)
                out[i] = static_cast<char>(upperSpanishByte(static_cast<uint8_t>(out[i])));
            return;
        }
        case KeyExpr::Node::Str: {
            const auto& f = n.args[0]->field;
            out += formatNumber(parseNumber(rec.substr(1 + f.offset, f.len)), n.len, n.dec);
            return;
        }
        case KeyExpr::Node::Dtos: {
            const auto& f = n.args[0]->field;
            auto raw = rec.substr(1 + f.offset, f.len);
            out += decodeDate(raw).empty() ? std::string(8, ' ') : std::string(raw);
            return;
        }
        case KeyExpr::Node::Concat:
            for (const auto& a : n.args) evalNode(*a, rec, out);
            return;
    }
}

}  // namespace

KeyExpr KeyExpr::parse(std::string_view cExpr, const std::vector<FieldInfo>& fields,
                       const std::string& file) {
    Parser p(cExpr, fields, file);
    KeyExpr k;
    k.root_ = p.parseAll();
    k.len_ = p.width(k.root_);
    if (k.len_ < 1 || k.len_ > 250) throwCorrupt(file);
    k.numeric_ = p.type(k.root_) == 'N';
    if (k.numeric_) k.dec_ = k.root_->field.dec;
    k.text_ = std::string(cExpr);
    return k;
}

std::string KeyExpr::eval(std::string_view record) const {
    std::string out;
    out.reserve(static_cast<size_t>(len_));
    evalNode(*root_, record, out);
    out.resize(static_cast<size_t>(len_), ' ');
    return out;
}

}  // namespace dorvan
