#pragma once
// What the table layer throws below the work area; the work area turns it
// into the default failure report.
#include <string>

#include "runtime/base/error_info.hpp"

namespace dorvan {

// Sub-codes of the table layer's failures: the DBFNTX driver's, and the
// BASE and DBCMD ones of a missing field and a closed work area.
enum : int {
    kSubOpen = 1001,
    kSubCreate = 1004,
    kSubRead = 1010,
    kSubWrite = 1011,
    kSubCorrupt = 1012,
    kSubExclusive = 1023,
    kSubReadOnly = 1025,
    kSubNoField = 1003,
    kSubNoWorkarea = 2001,
};

// DOS error numbers, as the failure report shows them.
enum : int {
    kDosFileNotFound = 2,
    kDosTooManyFiles = 4,
    kDosAccessDenied = 5,
    kDosGeneralFailure = 31,
    kDosSharingViolation = 32,
    kDosDiskFull = 39,
};

// info.reason: the failed call's errno as errnoText gives it, or the check
// that refused.
struct TableError {
    ErrorInfo info;
};

// err: the errno of the failed call, 0 when there was none.
[[noreturn]] void throwOpenError(const std::string& file, int osCode, int err = 0);
// "Open error" (DOS error 5) for a name that is a folder, a device or a pipe.
[[noreturn]] void throwNotATableFile(const std::string& file);
[[noreturn]] void throwCorrupt(const std::string& file);
[[noreturn]] void throwReadError(const std::string& file, int osCode = 0, int err = 0);
[[noreturn]] void throwWriteError(const std::string& file, int osCode = 0, int err = 0);
[[noreturn]] void throwTableError(int subCode, const std::string& description,
                                  const std::string& operation, const std::string& reason = {});
// "Create error" for file, from the errno of the failed call.
[[noreturn]] void throwCreateError(const std::string& file, int err);

// "FILE: Description: reason" (the reason when there is one), for a line
// on standard error.
std::string tableErrorText(const TableError& e);

// DOS error number nearest to an errno value.
int dosErrorFromErrno(int err);

}  // namespace dorvan
