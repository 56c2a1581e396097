// Shows a fixed screen in the window display and reports every key and
// click on standard output, so a script can read pixels back from the
// window and send it input.
// Keys with an effect: "v" sets the video mode (standard glyphs back),
// "r" loads the program's glyphs again, "t" sounds TONE(440, 18.2).
#include <cstdio>
#include <memory>
#include <string>

#include "mouse/keywait.hpp"
#include "mouse/mouse.hpp"
#include "runtime/console/console_state.hpp"
#include "runtime/display/window.hpp"
#include "screen/look.hpp"

namespace {

using namespace dorvan;

// Row 2: 204, 201, 196, 65 in W+/B at columns 2, 4, 6, 8; row 4: a
// blinking block; row 6: the colours 0-15 on black in columns 0-15.
void drawFixture() {
    SETCOLOR("W+/B");
    SCROLL();
    const int codes[] = {204, 201, 196, 65};
    for (int i = 0; i < 4; ++i) {
        DEVPOS(2, 2 + 2 * i);
        DEVOUT(std::string(1, static_cast<char>(codes[i])));
    }
    DEVPOS(4, 2);
    DEVOUT("\xDB", "GR+*/B");
    for (int c = 0; c < 16; ++c) writeAt(6, c, "\xDB", c);
    DEVPOS(24, 0);
    DEVOUT("DEMO");
}

}  // namespace

int main() {
    std::string error;
    auto display = makeWindowDisplay(WindowSetup::fromEnvironment(), error);
    if (!display) {
        std::fprintf(stderr, "window_demo: %s\n", error.c_str());
        return 2;
    }
    Console& con = Console::get();
    con.attach(std::move(display));
    int code = 0;
    try {
        SCRREDEFIN();
        SETCURSOR(0);
        SETWHEEL(1);  // a notch of the wheel is Up or Down
        drawFixture();
        std::printf("READY\n");
        std::fflush(stdout);
        for (;;) {
            const int nKey = MSKEYWAIT(0);
            if (nKey == 0) {
                std::printf("CLICK %d %d\n", MSROW(), MSCOL());
            } else {
                std::printf("KEY %d\n", nKey);
                if (nKey == 'v') {
                    GFSETVIDEO(GFGETVIDEO());
                    drawFixture();
                } else if (nKey == 'r') {
                    SCRREDEFIN();
                } else if (nKey == 't') {
                    TONE(440, 18.2);
                }
            }
            con.present();
            std::fflush(stdout);
        }
    } catch (const ProgramExit& e) {
        code = e.code;
    }
    con.display().shutdown();
    std::printf("EXIT %d\n", code);
    return code;
}
