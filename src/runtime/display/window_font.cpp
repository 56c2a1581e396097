#include "runtime/display/window_font.hpp"

#include <zlib.h>

#include <cstring>
#include <unordered_map>

#include "runtime/codepage/codepage.hpp"

namespace dorvan {

namespace {

constexpr size_t kMaxFontBytes = 4 << 20;

uint32_t le32(std::string_view d, size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(d[at])) |
           static_cast<uint32_t>(static_cast<uint8_t>(d[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(d[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(d[at + 3])) << 24;
}

uint16_t le16(std::string_view d, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(d[at]) | static_cast<uint8_t>(d[at + 1])
                                                                   << 8);
}

// PSF1 table: per glyph, UCS-2 values up to FFFF; FFFE starts sequences.
void psf1Table(std::string_view t, size_t glyphs, std::unordered_map<char32_t, size_t>& map) {
    size_t g = 0;
    bool inSeq = false;
    for (size_t at = 0; at + 1 < t.size() && g < glyphs; at += 2) {
        const uint16_t v = le16(t, at);
        if (v == 0xFFFF) {
            ++g;
            inSeq = false;
        } else if (v == 0xFFFE) {
            inSeq = true;
        } else if (!inSeq) {
            map.emplace(v, g);
        }
    }
}

// PSF2 table: per glyph, UTF-8 characters up to FF; FE starts sequences.
void psf2Table(std::string_view t, size_t glyphs, std::unordered_map<char32_t, size_t>& map) {
    size_t g = 0, at = 0;
    bool inSeq = false;
    while (at < t.size() && g < glyphs) {
        const auto b = static_cast<uint8_t>(t[at]);
        if (b == 0xFF) {
            ++g;
            ++at;
            inSeq = false;
        } else if (b == 0xFE) {
            inSeq = true;
            ++at;
        } else {
            char32_t c = 0;
            size_t before = at;
            if (!decodeUtf8(t, at, c) || at == before) {
                at = before + 1;
                continue;
            }
            if (!inSeq) map.emplace(c, g);
        }
    }
}

}  // namespace

bool parsePsfFont(std::string_view d, VgaFont& out, std::string& error) {
    size_t glyphs = 0, bytesPer = 0, offset = 0, height = 0, width = 8;
    bool hasTable = false;
    int version = 0;
    if (d.size() >= 4 && static_cast<uint8_t>(d[0]) == 0x36 && static_cast<uint8_t>(d[1]) == 0x04) {
        version = 1;
        const auto mode = static_cast<uint8_t>(d[2]);
        glyphs = (mode & 1) ? 512 : 256;
        hasTable = (mode & 6) != 0;
        height = bytesPer = static_cast<uint8_t>(d[3]);
        offset = 4;
    } else if (d.size() >= 32 && le32(d, 0) == 0x864AB572u) {
        version = 2;
        offset = le32(d, 8);
        hasTable = (le32(d, 12) & 1) != 0;
        glyphs = le32(d, 16);
        bytesPer = le32(d, 20);
        height = le32(d, 24);
        width = le32(d, 28);
    } else {
        error = "no es una fuente PSF";
        return false;
    }
    if (width != 8 || height != 16 || bytesPer != 16) {
        error = "los caracteres de la fuente no son de 8 x 16";
        return false;
    }
    if (glyphs == 0 || glyphs > 65536 || offset > d.size() ||
        (d.size() - offset) / bytesPer < glyphs) {
        error = "el fichero de la fuente está cortado";
        return false;
    }
    const std::string_view bitmaps = d.substr(offset, glyphs * bytesPer);
    std::unordered_map<char32_t, size_t> map;
    if (hasTable) {
        const std::string_view table = d.substr(offset + glyphs * bytesPer);
        if (version == 1)
            psf1Table(table, glyphs, map);
        else
            psf2Table(table, glyphs, map);
    }
    out = VgaFont{};
    for (int code = 0; code < 256; ++code) {
        size_t g = static_cast<size_t>(code);
        if (hasTable) {
            auto it = map.find(kCp437[code]);
            if (it == map.end()) continue;
            g = it->second;
        } else if (g >= glyphs) {
            continue;
        }
        std::memcpy(out.glyph[code].data(), bitmaps.data() + g * bytesPer, 16);
    }
    return true;
}

bool loadPsfFont(const std::string& path, VgaFont& out, std::string& error) {
    gzFile f = gzopen(path.c_str(), "rb");
    if (!f) {
        error = "no se puede abrir la fuente " + path;
        return false;
    }
    std::string data;
    char buf[16384];
    int n;
    while ((n = gzread(f, buf, sizeof buf)) > 0) {
        data.append(buf, static_cast<size_t>(n));
        if (data.size() > kMaxFontBytes) break;
    }
    const bool bad = n < 0;
    gzclose(f);
    if (bad || data.size() > kMaxFontBytes) {
        error = "no se puede leer la fuente " + path;
        return false;
    }
    if (!parsePsfFont(data, out, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

}  // namespace dorvan
