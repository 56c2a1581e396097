// The default failure report.
#include "runtime/codepage/codepage.hpp"
#include "runtime/console/console.hpp"
#include "runtime/console/console_state.hpp"

namespace dorvan {

CallFrame::CallFrame(const char* name) {
    Console::get().callStack.push_back(name);
}

CallFrame::~CallFrame() {
    auto& stack = Console::get().callStack;
    if (!stack.empty()) stack.pop_back();
}

ErrorChoice RAISEERROR(const ErrorInfo& e) {
    std::string text = (e.severity >= 2 ? "Error " : "Warning ") + e.subsystem + "/" +
                       std::to_string(e.subCode) + "  " + e.description;
    if (!e.operation.empty()) text += ": " + e.operation;
    if (e.osCode) text += ";(DOS Error " + std::to_string(e.osCode) + ")";
    // The cause in words, on a line of its own.
    if (!e.reason.empty()) text += ";" + CP850(e.reason);
    std::vector<std::string> options{"Quit"};
    if (e.canRetry) options.push_back("Retry");
    if (e.canDefault) options.push_back("Default");
    // A failure inside DISPBEGIN/DISPEND (a browse stabilising) must still
    // reach the screen: the report is shown with output unheld, and the
    // caller's nesting comes back for whatever it goes on to draw.
    Console& con = Console::get();
    const int held = con.dispNest;
    con.dispNest = 0;
    con.dirty = true;
    int choice = 0;
    // Esc is no answer here: the report stays until a choice is made.
    while (choice == 0) choice = ALERT(text, options);
    con.dispNest = held;
    const std::string& picked = options[choice - 1];
    if (picked == "Retry") return ErrorChoice::Retry;
    if (picked == "Default") return ErrorChoice::Default;

    std::string report;
    // Standard error gets the cause as written (UTF-8), not the screen's bytes.
    const std::string head =
        e.reason.empty() ? text : text.substr(0, text.size() - CP850(e.reason).size() - 1);
    for (char ch : head) report += ch == ';' ? ' ' : ch;
    if (!e.reason.empty()) report += " (" + e.reason + ")";
    report += '\n';
    auto& stack = Console::get().callStack;
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
        report += std::string("Called from ") + *it + "(0)\n";
    Console::get().exitReport = report;
    throw ProgramExit{1};
}

}  // namespace dorvan
