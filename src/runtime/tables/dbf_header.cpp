#include "runtime/tables/dbf_header.hpp"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runtime/tables/little_endian.hpp"
#include "runtime/tables/table_error.hpp"

namespace dorvan {

namespace {

bool validWidth(const FieldInfo& f) {
    switch (f.type) {
        case 'C':
            return f.len >= 1 && f.len <= 254 && f.dec == 0;
        case 'N':
            return f.len >= 1 && f.len <= 20 && f.dec >= 0 && (f.dec == 0 || f.dec < f.len - 1);
        case 'D':
            return f.len == 8;
        case 'L':
            return f.len == 1;
        case 'M':
            return f.len == 10;
        default:
            return false;
    }
}

// Civil date from a Julian day number and back (proleptic Gregorian).
int32_t julianDay(int y, int m, int d) {
    int a = (14 - m) / 12, yy = y + 4800 - a, mm = m + 12 * a - 3;
    return d + (153 * mm + 2) / 5 + 365 * yy + yy / 4 - yy / 100 + yy / 400 - 32045;
}
void civilDay(int32_t jd, int& y, int& m, int& d) {
    int a = jd + 32044, b = (4 * a + 3) / 146097, c = a - 146097 * b / 4;
    int dd = (4 * c + 3) / 1461, e = c - 1461 * dd / 4, mm = (5 * e + 2) / 153;
    d = e - (153 * mm + 2) / 5 + 1;
    m = mm + 3 - 12 * (mm / 10);
    y = 100 * b + dd - 4800 + mm / 10;
}

}  // namespace

bool DbfHeader::hasMemo() const {
    for (const auto& f : fields)
        if (f.type == 'M') return true;
    return false;
}

DbfHeader makeDbfHeader(std::vector<FieldInfo> fields, const std::string& file) {
    if (fields.empty() || fields.size() > 255) throwTableError(kSubCreate, "Create error", file);
    DbfHeader h;
    int off = 0;
    for (auto& f : fields) {
        for (auto& c : f.name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (f.type == 'D') f.len = 8;
        if (f.type == 'L') f.len = 1;
        if (f.type == 'M') f.len = 10;
        if (f.name.empty() || f.name.size() > 10 || !validWidth(f))
            throwTableError(kSubCreate, "Create error", file);
        f.offset = off;
        off += f.len;
    }
    h.fields = std::move(fields);
    h.recordLen = static_cast<uint32_t>(off + 1);
    h.headerLen = static_cast<uint32_t>(32 + 32 * h.fields.size() + 1);
    h.version = h.hasMemo() ? 0x83 : 0x03;
    return h;
}

std::string encodeDbfHeader(const DbfHeader& h) {
    std::string s(h.headerLen, '\0');
    s[0] = static_cast<char>(h.version);
    s[1] = static_cast<char>((h.year - 1900) & 0xFF);
    s[2] = static_cast<char>(h.month);
    s[3] = static_cast<char>(h.day);
    writeLe32(&s[4], h.count);
    writeLe16(&s[8], h.headerLen);
    writeLe16(&s[10], h.recordLen);
    size_t at = 32;
    for (const auto& f : h.fields) {
        std::memcpy(&s[at], f.name.data(), f.name.size());
        s[at + 11] = f.type;
        s[at + 16] = static_cast<char>(f.len);
        s[at + 17] = static_cast<char>(f.dec);
        at += 32;
    }
    s[at] = '\x0D';
    return s;
}

DbfHeader readDbfHeader(const FileHandle& f, const std::string& name) {
    uint64_t size = fileSize(f, name);
    if (size < 32 + 32 + 1) throwCorrupt(name);
    unsigned char head[32];
    readAt(f, name, 0, head, 32);
    DbfHeader h;
    h.version = head[0];
    if (h.version != 0x03 && h.version != 0x83) throwCorrupt(name);
    h.year = 1900 + head[1];
    h.month = head[2];
    h.day = head[3];
    h.count = readLe32(head + 4);
    h.headerLen = readLe16(head + 8);
    h.recordLen = readLe16(head + 10);
    if (h.headerLen < 65 || h.headerLen > size || h.recordLen < 2) throwCorrupt(name);
    std::string desc(h.headerLen - 32, '\0');
    readAt(f, name, 32, desc.data(), desc.size());
    size_t at = 0;
    uint32_t off = 0;
    bool ended = false;
    while (at < desc.size()) {
        if (desc[at] == '\x0D') {
            ended = true;
            break;
        }
        if (at + 32 > desc.size()) break;
        const char* d = desc.data() + at;
        FieldInfo fi;
        size_t nl = 0;
        while (nl < 11 && d[nl] != '\0') ++nl;
        fi.name.assign(d, nl > 10 ? 10 : nl);
        for (auto& c : fi.name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        fi.type = static_cast<char>(std::toupper(static_cast<unsigned char>(d[11])));
        fi.len = static_cast<unsigned char>(d[16]);
        fi.dec = static_cast<unsigned char>(d[17]);
        if (fi.type == 'C' && fi.dec != 0) {
            // Clipper's wide character fields keep the high byte of the width here.
            fi.len += fi.dec * 256;
            fi.dec = 0;
        }
        if (fi.name.empty() || fi.len < 1) throwCorrupt(name);
        if (fi.type == 'N' && (fi.len > 20 || fi.dec >= fi.len)) throwCorrupt(name);
        if ((fi.type == 'D' && fi.len != 8) || (fi.type == 'L' && fi.len != 1) ||
            (fi.type == 'M' && fi.len != 10))
            throwCorrupt(name);
        if (fi.type != 'C' && fi.type != 'N' && fi.type != 'D' && fi.type != 'L' && fi.type != 'M')
            throwCorrupt(name);
        fi.offset = static_cast<int>(off);
        off += static_cast<uint32_t>(fi.len);
        h.fields.push_back(std::move(fi));
        at += 32;
        if (h.fields.size() > 1024) throwCorrupt(name);
    }
    if (!ended || h.fields.empty()) throwCorrupt(name);
    if (off + 1 != h.recordLen) throwCorrupt(name);
    if (h.recordsEnd() > size) throwCorrupt(name);
    return h;
}

std::string formatNumber(double n, int len, int dec) {
    char buf[64];
    if (!std::isfinite(n)) return std::string(static_cast<size_t>(len), '*');
    std::snprintf(buf, sizeof buf, "%*.*f", len, dec, n);
    std::string s(buf);
    if (static_cast<int>(s.size()) > len) return std::string(static_cast<size_t>(len), '*');
    if (s.find_first_not_of(" -0.") == std::string::npos && s.find('-') != std::string::npos) {
        // No negative zero.
        std::snprintf(buf, sizeof buf, "%*.*f", len, dec, 0.0);
        s = buf;
    }
    return s;
}

double parseNumber(std::string_view raw) {
    std::string s(raw);
    for (auto& c : s)
        if (c == ',') c = '.';
    return std::strtod(s.c_str(), nullptr);
}

std::string encodeDate(Date d) {
    if (d.empty()) return std::string(8, ' ');
    int y, m, dd;
    civilDay(d.jd, y, m, dd);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", y % 10000, m, dd);
    return buf;
}

Date decodeDate(std::string_view raw) {
    if (raw.size() != 8) return {};
    for (char c : raw)
        if (c < '0' || c > '9') return {};
    int y = std::atoi(std::string(raw.substr(0, 4)).c_str());
    int m = std::atoi(std::string(raw.substr(4, 2)).c_str());
    int d = std::atoi(std::string(raw.substr(6, 2)).c_str());
    if (m < 1 || m > 12 || d < 1 || d > 31) return {};
    Date out{julianDay(y, m, d)};
    int y2, m2, d2;
    civilDay(out.jd, y2, m2, d2);
    if (y2 != y || m2 != m || d2 != d) return {};
    return out;
}

}  // namespace dorvan
