#pragma once
// What a failure tells the failure report: every layer may describe one,
// only the console shows it.
#include <string>

namespace dorvan {

struct ErrorInfo {
    int severity = 2;  // 2 error, 1 warning
    std::string subsystem = "BASE";
    int subCode = 0;
    std::string description;
    std::string operation;  // file name or operation
    int osCode = 0;         // DOS error, 0 when none
    std::string reason;     // why, in Spanish (UTF-8): the system's errno, a check; may be empty
    bool canRetry = false;
    bool canDefault = false;
};

}  // namespace dorvan
