// A topic out of the program: to a text file, or to the printer.
#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "controls/timebar.hpp"
#include "help/help.hpp"
#include "help/viewer_buttons.hpp"
#include "runtime/codepage/codepage.hpp"
#include "runtime/console/atomic_file.hpp"
#include "runtime/console/console.hpp"
#include "runtime/console/console_guard.hpp"
#include "runtime/console/locale_text.hpp"
#include "runtime/console/printer.hpp"
#include "runtime/tables/tables.hpp"

namespace dorvan {

std::string hlpPlainLine(const std::string& cLine) {
    static const char* const codes[] = {"^1", "^2", "^3", "^4", "^5", "^6",
                                        "^7", "^8", "^9", "^Z", "^z"};
    std::string s = cLine;
    for (const char* c : codes) s = STRTRAN(s, c);
    return s;
}

std::string hlpFileLine(const std::string& cLine, bool dos) {
    const std::string plain = hlpPlainLine(cLine);
    if (dos) return plain + "\r\n";
    std::string out;
    for (unsigned char b : plain) {
        if (b < 0x80)
            out += static_cast<char>(b);
        else
            appendUtf8(out, kCp850[b]);
    }
    return out + "\n";
}

bool hlpExportDos() {
    const char* e = std::getenv("DORVAN_EXPORT");
    if (e && strcasecmp(e, "dos") == 0) return true;
    return !localeIsUtf8();
}

std::string hlpSavedMessage(const std::string& cPath) {
    std::string text = CP850("Grabado en ") + CP850(cPath);
    if (text.size() > 80) text = "..." + text.substr(text.size() - 77);
    return PADC(text, 80);
}

void HLPTEXTO(const std::vector<std::string>& aLines) {
    CallFrame frame("HLPTEXTO");
    ConsoleGuard keep(ConsoleGuard::COLOR);
    std::string name = "HG" + STRZERO(RECNO(), 6) + ".TXT";
    if (access(name.c_str(), F_OK) == 0) {
        int answer = ALERT(CP850("¡ ATENCION !;;YA LO HA GRABADO ANTERIORMENTE;;¿ SOBREESCRIBIR ?"),
                           {CP850("Sí"), "No"});
        if (answer != 1) return;
    }
    XSAVESCR();
    std::string data;
    const bool dos = hlpExportDos();
    const int n = static_cast<int>(aLines.size());
    for (int i = 1; i <= n; ++i) {
        TIMEBAR(9, 12, n, i, "GRABANDO");
        data += hlpFileLine(aLines[i - 1], dos);
    }
    // Beside the old file under a name nobody can guess, then renamed over
    // it: a topic file is always whole, and a planted link is never followed.
    std::string why;
    bool ok = writeFileAtomic(name, data, &why);
    XRESTSCR();
    // Where the file went, until the viewer's next key.
    if (ok) {
        std::error_code ec;
        std::string full = std::filesystem::absolute(name, ec).string();
        DEVPOS(24, 0);
        DEVOUT(hlpSavedMessage(ec ? name : full), viewerPalette()[PAL_FOCUS]);
    }
    // A save that failed is said, rather than looking like one that worked.
    if (!ok) ALERT(CP850("¡ ATENCION !;;NO SE HA PODIDO GRABAR ") + name + ";;" + CP850(why));
    SETCURSOR(0);
}

void HLPPRINT(const std::vector<std::string>& aLines) {
    CallFrame frame("HLPPRINT");
    ConsoleGuard keep(ConsoleGuard::COLOR);
    if (!ISPRINTER()) {
        int answer = ALERT(CP850("¡ ATENCION !;;CONECTAR IMPRESORA"), {"O.K.", "Cancelar"});
        if (answer == 2) return;
    }
    XSAVESCR();
    SET(SET_DEVICE, "PRINTER");
    SETPRC(1, 0);
    const int n = static_cast<int>(aLines.size());
    for (int i = 1; i <= n; ++i) {
        SET(SET_DEVICE, "SCREEN");
        TIMEBAR(9, 12, n, i, "IMPRIMIENDO");
        SET(SET_DEVICE, "PRINTER");
        DEVPOS(PROW() + 1, 5);
        DEVOUT(hlpPlainLine(aLines[i - 1]));
        if (i % 55 == 0) EJECT();
    }
    EJECT();
    SET(SET_DEVICE, "SCREEN");
    // A spooler that keeps the job waiting shows how long it has left.
    bool ok = printerFlush(
        [](int nSeconds, int nLimit) { TIMEBAR(9, 12, nLimit, nSeconds, "IMPRIMIENDO"); });
    XRESTSCR();
    if (!ok) ALERT(CP850("¡ ATENCION !;;NO SE HA PODIDO IMPRIMIR"));
    SETCURSOR(0);
}

}  // namespace dorvan
