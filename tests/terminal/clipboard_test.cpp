#include <gtest/gtest.h>

#include "runtime/display/term_clipboard.hpp"

namespace dorvan {
namespace {

TEST(Clipboard, Osc52CarriesTheTextInBase64) {
    EXPECT_EQ(base64(""), "");
    EXPECT_EQ(base64("f"), "Zg==");
    EXPECT_EQ(base64("fo"), "Zm8=");
    EXPECT_EQ(base64("foo"), "Zm9v");
    EXPECT_EQ(base64("foob"), "Zm9vYg==");
    EXPECT_EQ(base64("\xff\xfe\x80"), "//6A");
    EXPECT_EQ(clipboardSequence("Adi\xc3\xb3s\n"), "\x1b]52;c;QWRpw7NzCg==\x1b\\");
}

}  // namespace
}  // namespace dorvan
