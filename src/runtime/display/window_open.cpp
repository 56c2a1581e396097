#include "runtime/display/window_open.hpp"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>

#include "runtime/display/terminal.hpp"

namespace dorvan {

namespace {

// Beside the program in the build tree; under <prefix>/lib/.../dorvan when
// installed, found from the program's own place so a moved tree works.
std::string windowModulePath() {
    char buf[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    std::string dir = n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string("./x");
    dir.erase(dir.find_last_of('/') + 1);
    const std::string beside = dir + "dorvan-window.so";
    if (::access(beside.c_str(), R_OK) == 0) return beside;
    return dir + DORVAN_WINDOW_MODULE_FROM_BIN "/dorvan-window.so";
}

}  // namespace

std::unique_ptr<Display> openDisplay(DisplayKind kind, std::string& error) {
    if (kind != DisplayKind::Window) return makeTerminalDisplay(error);
    const std::string path = windowModulePath();
    // A terminal-only install: the window is a package of its own.
    if (::access(path.c_str(), F_OK) != 0) {
        error =
            "la ventana no está instalada (falta " + path + "); está en el paquete dorvan-window";
        return nullptr;
    }
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        const char* why = ::dlerror();
        error = "no se puede cargar la ventana: " + std::string(why ? why : path);
        return nullptr;
    }
    using Open = Display* (*)(std::string*);
    auto open = reinterpret_cast<Open>(::dlsym(module, "dorvan_open_window"));
    if (!open) {
        error = "no se puede cargar la ventana: " + path + " no tiene su punto de entrada";
        return nullptr;
    }
    // The module stays loaded: the display's code lives there until the end.
    return std::unique_ptr<Display>(open(&error));
}

}  // namespace dorvan
