// Alt+C and Ctrl+Ins in the viewer: the example in view, or the whole
// topic, to the clipboard, and the message line says what went.
#include <gtest/gtest.h>

#include "help_fixture.hpp"
#include "runtime/codepage/codepage.hpp"

namespace dorvan {
namespace {

TEST_F(Help, CopyPutsTheExampleInViewOrTheWholeTopicOnTheClipboard) {
    std::vector<std::string> uno = numbered(30);
    uno[14] = "^4 USE clientes            ^Z";
    uno[15] = CP850("^4    ? \"Adiós\"          ^Z");
    uno[16] = "^4 CLOSE                   ^Z";
    makeTable({{"Uno", uno, ""}, {"Dos", {"^9 Titulo ^Z", "  texto  ", "fin"}, ""}});
    std::vector<std::string> clips, messages;
    auto note = [&](const Frame& f) {
        clips.push_back(hd->clipboard());
        messages.push_back(RTRIM(textAt(f, 24, 0, 80)));
    };
    hd->key(K_ENTER).key(K_ALT_C).check(note);    // lines 1-11: no code in view
    hd->key(K_PGDN).key(K_CTRL_INS).check(note);  // lines 11-21 hold the block
    hd->key(K_DOWN).check(note);                  // the next key gives the line back
    hd->key(K_RIGHT).key('>').key(K_ALT_C).check(note);
    hd->key(K_ESC);
    HLPMANAGER("CURSO");
    std::string whole;
    for (int i = 1; i <= 30; ++i)
        whole += i == 15   ? "USE clientes\n"
                 : i == 16 ? "   ? \"Adiós\"\n"
                 : i == 17 ? "CLOSE\n"
                           : "linea " + std::to_string(i) + "\n";
    ASSERT_EQ(clips.size(), 4u);
    EXPECT_EQ(clips[0], whole);
    EXPECT_EQ(messages[0], CP850("Tema copiado (30 líneas)"));
    EXPECT_EQ(clips[1], "USE clientes\n   ? \"Adiós\"\nCLOSE\n");
    EXPECT_EQ(messages[1], CP850("Ejemplo copiado (3 líneas)"));
    EXPECT_NE(messages[2], messages[1]);
    EXPECT_EQ(clips[3], " Titulo\n  texto\nfin\n");
    EXPECT_EQ(messages[3], CP850("Tema copiado (3 líneas)"));
}

}  // namespace
}  // namespace dorvan
