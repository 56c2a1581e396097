#include "runtime/tables/table_error.hpp"

#include <cerrno>

#include "runtime/base/errno_text.hpp"

namespace dorvan {

namespace {

TableError tableError(int subCode, const std::string& description, const std::string& file,
                      int osCode, int err = 0) {
    TableError e;
    if (err) e.info.reason = errnoText(err);
    e.info.subsystem = "DBFNTX";
    e.info.subCode = subCode;
    e.info.description = description;
    e.info.operation = file;
    e.info.osCode = osCode;
    return e;
}

}  // namespace

void throwTableError(int subCode, const std::string& description, const std::string& operation,
                     const std::string& reason) {
    TableError e = tableError(subCode, description, operation, 0);
    e.info.reason = reason;
    throw e;
}

void throwCreateError(const std::string& file, int err) {
    throw tableError(kSubCreate, "Create error", file, dosErrorFromErrno(err), err);
}

std::string tableErrorText(const TableError& e) {
    std::string s = e.info.operation.empty() ? e.info.description
                                             : e.info.operation + ": " + e.info.description;
    if (!e.info.reason.empty()) s += ": " + e.info.reason;
    return s;
}

void throwOpenError(const std::string& file, int osCode, int err) {
    TableError e = tableError(kSubOpen, "Open error", file, osCode, err);
    // A lock or a busy device may go away; a missing file will not.
    e.info.canRetry =
        osCode == kDosSharingViolation || osCode == kDosTooManyFiles || osCode == kDosAccessDenied;
    e.info.canDefault = true;
    throw e;
}

void throwNotATableFile(const std::string& file) {
    try {
        throwOpenError(file, kDosAccessDenied);
    } catch (TableError& e) {
        e.info.reason = "no es un archivo normal";
        throw;
    }
}

void throwCorrupt(const std::string& file) {
    throwTableError(kSubCorrupt, "Corruption detected", file);
}

void throwReadError(const std::string& file, int osCode, int err) {
    throw tableError(kSubRead, "Read error", file, osCode, err);
}

void throwWriteError(const std::string& file, int osCode, int err) {
    TableError e = tableError(kSubWrite, "Write error", file, osCode, err);
    e.info.canRetry = true;
    throw e;
}

int dosErrorFromErrno(int err) {
    switch (err) {
        case ENOENT:
        case ENOTDIR:
            return kDosFileNotFound;
        case EMFILE:
        case ENFILE:
            return kDosTooManyFiles;
        case EACCES:
        case EPERM:
        case EROFS:
            return kDosAccessDenied;
        case EWOULDBLOCK:
            return kDosSharingViolation;
        case ENOSPC:
        case EFBIG:
        case EDQUOT:
            return kDosDiskFull;
        default:
            return kDosGeneralFailure;
    }
}

}  // namespace dorvan
