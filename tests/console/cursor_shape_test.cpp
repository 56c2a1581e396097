#include <gtest/gtest.h>

#include "../support/headless_fixture.hpp"

namespace dorvan {
namespace {

class CursorShape : public testing::HeadlessTest {};

// A display that draws the cursor's shape is handed every change of it,
// even when nothing else on the screen changed.
TEST_F(CursorShape, EveryChangeIsHandedToTheDisplay) {
    Console& con = Console::get();
    con.fieldsTyping = 1;  // as while a field is typed into
    for (const int shape : {1, 2, 1, 3, 4}) {
        SETCURSOR(shape);
        con.present();
        EXPECT_TRUE(hd->lastFrame().cursorVisible) << shape;
        EXPECT_EQ(hd->lastFrame().cursorShape, shape);
    }
    const int before = hd->presents();
    con.present();
    EXPECT_EQ(hd->presents(), before) << "an unchanged frame is not handed over again";
    con.fieldsTyping = 0;
}

}  // namespace
}  // namespace dorvan
