// The Spanish reasons given for failed system calls.
#include "runtime/base/errno_text.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace dorvan {
namespace {

TEST(ErrnoText, NamesTheCausesOfFailedWrites) {
    EXPECT_STREQ(errnoText(ENOSPC), "no queda espacio en el disco");
    EXPECT_STREQ(errnoText(EFBIG), "el archivo supera el tamaño permitido");
    EXPECT_STREQ(errnoText(EACCES), "permiso denegado");
    EXPECT_STREQ(errnoText(ENOENT), "no existe el archivo o la carpeta");
}

TEST(ErrnoText, EveryCommonValueHasAReasonOfItsOwn) {
    const int common[] = {ENOSPC, EFBIG,   EACCES, EPERM, ENOENT, ENOTDIR, EISDIR,
                          EROFS,  EEXIST,  EIO,    EPIPE, EBADF,  ELOOP,   EMFILE,
                          ENXIO,  ETXTBSY, EDQUOT, EINTR, EAGAIN, EINVAL,  ENAMETOOLONG};
    for (int err : common) {
        std::string text = errnoText(err);
        EXPECT_EQ(text.find("error del sistema"), std::string::npos) << err;
        EXPECT_FALSE(text.empty()) << err;
    }
}

TEST(ErrnoText, OtherValuesGiveTheirNumber) {
    EXPECT_STREQ(errnoText(9999), "error del sistema 9999");
    EXPECT_STREQ(errnoText(-3), "error del sistema -3");
}

}  // namespace
}  // namespace dorvan
