#pragma once
// Input fields and the read that edits them.
#include <functional>
#include <string>
#include <vector>

namespace dorvan {

struct GetField {
    int row = 0;
    int col = 0;
    std::string name;
    std::string colorSpec;  // pair 1 while not edited, pair 2 while edited
    std::function<std::string()> varGet;
    std::function<void(const std::string&)> varPut;
    std::string buffer;  // the text being edited, as wide as the value
    int pos = 0;         // 0-based cursor position in buffer
    bool changed = false;
};

GetField GETNEW(int nRow, int nCol, std::function<std::string()> bGet,
                std::function<void(const std::string&)> bPut, std::string cName = "",
                std::string cColor = "");
// Edits the fields in turn; Enter, Up, Down and typing past the end move
// on, Esc leaves without assigning. Returns true when a field was assigned.
bool READMODAL(std::vector<GetField>& aGetList);

}  // namespace dorvan
