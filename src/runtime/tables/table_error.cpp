#include "runtime/tables/table_error.hpp"

#include <cerrno>

namespace dorvan {

namespace {

TableError tableError(int subCode, const std::string& description, const std::string& file,
                      int osCode) {
    TableError e;
    e.info.subsystem = "DBFNTX";
    e.info.subCode = subCode;
    e.info.description = description;
    e.info.operation = file;
    e.info.osCode = osCode;
    return e;
}

}  // namespace

void throwTableError(int subCode, const std::string& description, const std::string& operation) {
    throw tableError(subCode, description, operation, 0);
}

void throwOpenError(const std::string& file, int osCode) {
    TableError e = tableError(kSubOpen, "Open error", file, osCode);
    // A lock or a busy device may go away; a missing file will not.
    e.info.canRetry =
        osCode == kDosSharingViolation || osCode == kDosTooManyFiles || osCode == kDosAccessDenied;
    e.info.canDefault = true;
    throw e;
}

void throwCorrupt(const std::string& file) {
    throwTableError(kSubCorrupt, "Corruption detected", file);
}

void throwReadError(const std::string& file, int osCode) {
    throw tableError(kSubRead, "Read error", file, osCode);
}

void throwWriteError(const std::string& file, int osCode) {
    TableError e = tableError(kSubWrite, "Write error", file, osCode);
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
            return kDosDiskFull;
        default:
            return kDosGeneralFailure;
    }
}

}  // namespace dorvan
