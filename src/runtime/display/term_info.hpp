#pragma once
// A terminal's terminfo entry, kept apart because term.h defines a macro for
// every capability name.
#include <string>

namespace dorvan {

class TermInfo {
public:
    TermInfo() = default;
    ~TermInfo();
    TermInfo(const TermInfo&) = delete;
    TermInfo& operator=(const TermInfo&) = delete;

    // Loads the entry of term for the terminal on fd; false and a reason if
    // there is none. Writes nothing to the terminal.
    bool load(const std::string& term, int fd, std::string& error);
    // A string capability without its padding; empty when absent.
    std::string str(const char* name) const;
    // The raw string as terminfo holds it, nullptr when absent.
    const char* raw(const char* name) const;
    bool flag(const char* name) const;
    int num(const char* name) const;  // -1 when absent
    // Moves the cursor to (row, col), 0-based.
    std::string cup(int row, int col) const;
    // A capability with one or two numbers filled in; empty when absent.
    std::string param(const char* name, int a, int b = 0) const;
    bool ansiCup() const { return ansiCup_; }

private:
    void* term_ = nullptr;  // the library's TERMINAL
    bool ansiCup_ = false;
};

}  // namespace dorvan
