#include "runtime/tables/table.hpp"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "runtime/tables/collation.hpp"
#include "runtime/tables/ntx_file.hpp"
#include "runtime/tables/table_error.hpp"

namespace dorvan {

namespace {

std::string upperAscii(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}
std::string lowerAscii(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

void stampToday(DbfHeader& h) {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    h.year = tm.tm_year + 1900;
    h.month = tm.tm_mon + 1;
    h.day = tm.tm_mday;
}

uint32_t memoBlockOf(std::string_view raw) {
    uint64_t v = 0;
    bool any = false;
    for (char c : raw) {
        if (c == ' ' || c == '\0') continue;
        if (c < '0' || c > '9') return 0;
        v = v * 10 + static_cast<uint64_t>(c - '0');
        any = true;
        if (v > 0xFFFFFFFFull / kMemoBlock) return 0xFFFFFFFFu / kMemoBlock;  // past any file
    }
    return any ? static_cast<uint32_t>(v) : 0;
}

// Bytes after the counted records (an append cut short before it counted
// its record) would be one more record to another reader: they go, and the
// end-of-file mark stands right after the last record.
void cutTrailingBytes(const FileHandle& f, const std::string& name, const DbfHeader& h) {
    const uint64_t end = h.recordsEnd();
    const uint64_t size = fileSize(f, name);
    if (size <= end) return;
    char mark = 0;
    readAt(f, name, end, &mark, 1);
    if (size == end + 1 && mark == '\x1A') return;
    if (::ftruncate(f.fd(), static_cast<off_t>(end)) != 0)
        throwWriteError(name, dosErrorFromErrno(errno), errno);
    writeAt(f, name, end, "\x1A", 1);
    syncFile(f, name);
}

// Only the last path component can carry the extension: a folder such as
// ~/.local must not count as one.
std::string withDefaultExt(const std::string& cFile, const char* cExt) {
    auto slash = cFile.find_last_of('/');
    auto dot = cFile.find_last_of('.');
    bool has = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return has ? cFile : cFile + cExt;
}

}  // namespace

std::string resolveTableFile(const std::string& cName, const std::string& cExt) {
    auto slash = cName.find_last_of('/');
    std::string dir = slash == std::string::npos ? "" : cName.substr(0, slash + 1);
    std::string file = slash == std::string::npos ? cName : cName.substr(slash + 1);
    if (file.find('.') == std::string::npos) file += cExt;
    std::vector<std::string> tries = {file, upperAscii(file), lowerAscii(file)};
    auto dot = file.find_last_of('.');
    tries.push_back(file.substr(0, dot) + lowerAscii(file.substr(dot)));
    tries.push_back(file.substr(0, dot) + upperAscii(file.substr(dot)));
    for (const auto& t : tries)
        if (fileExists(dir + t)) return dir + t;
    return dir + file;
}

// --- opening and closing --------------------------------------------------

void Table::open(const std::string& cFile, bool lShared, bool lReadOnly) {
    close();
    std::string path = resolveTableFile(cFile, ".DBF");
    std::string name = baseName(path);
    FileHandle f = openTableFile(path, lReadOnly, lShared ? LockKind::Shared : LockKind::Exclusive);
    DbfHeader h = readDbfHeader(f, name);
    if (!lShared && !lReadOnly) {
        removeStaleReplacements(path);
        cutTrailingBytes(f, name, h);
    }
    MemoFile memo;
    if (h.hasMemo()) {
        auto dot = path.find_last_of('.');
        bool lower = dot != std::string::npos && path.compare(dot, 4, ".dbf") == 0;
        memo.open(resolveTableFile(path.substr(0, dot) + (lower ? ".dbt" : ".DBT"), ".DBT"),
                  lReadOnly);
    }
    dbf_ = std::move(f);
    records_.invalidate();
    records_.mapWhole(dbf_, h.recordOffset(1), h.recordsEnd() - h.recordOffset(1));
    memo_ = std::move(memo);
    header_ = std::move(h);
    path_ = path;
    name_ = name;
    readOnly_ = lReadOnly;
    shared_ = lShared;
    index_.reset();
    goTop();
}

void Table::create(const std::string& cFile, std::vector<FieldInfo> aStruct) {
    std::string path = withDefaultExt(cFile, ".DBF");
    DbfHeader h = makeDbfHeader(std::move(aStruct), baseName(path));
    stampToday(h);
    if (h.hasMemo()) {
        auto dot = path.find_last_of('.');
        bool lower = path.compare(dot, 4, ".dbf") == 0;
        ReplacementFile m(path.substr(0, dot) + (lower ? ".dbt" : ".DBT"));
        m.write(MemoFile::emptyFile());
        m.flush();
        m.commit();
    }
    ReplacementFile f(path);
    f.write(encodeDbfHeader(h) + "\x1A");
    f.flush();
    f.commit();
}

void Table::close() {
    records_.unmap();
    dbf_.close();
    records_.invalidate();
    memo_.close();
    index_.reset();
    header_ = DbfHeader{};
    rec_ = " ";
    recno_ = 1;
    pos_ = 0;
    eof_ = bof_ = true;
}

// --- records ----------------------------------------------------------------

void Table::load() {
    rec_.assign(header_.recordLen, ' ');
    if (recno_ >= 1 && recno_ <= header_.count) {
        std::string_view v = records_.get(dbf_, name_, header_.recordOffset(recno_), rec_.size());
        rec_.assign(v.data(), v.size());
    }
}

void Table::requireWritable() const {
    if (!isOpen()) throwTableError(kSubWrite, "Write error", name_);
    if (readOnly_) throwTableError(kSubReadOnly, "Write error", name_);
}

void Table::writeRecord() {
    records_.invalidate();
    writeAt(dbf_, name_, header_.recordOffset(recno_), rec_.data(), rec_.size());
}

void Table::writeCount(bool stamp) {
    records_.invalidate();
    if (stamp) stampToday(header_);
    unsigned char b[7] = {static_cast<unsigned char>((header_.year - 1900) & 0xFF),
                          static_cast<unsigned char>(header_.month),
                          static_cast<unsigned char>(header_.day),
                          static_cast<unsigned char>(header_.count & 0xFF),
                          static_cast<unsigned char>((header_.count >> 8) & 0xFF),
                          static_cast<unsigned char>((header_.count >> 16) & 0xFF),
                          static_cast<unsigned char>(header_.count >> 24)};
    writeAt(dbf_, name_, 1, b, sizeof b);
}

int Table::fieldPos(std::string_view cName) const {
    std::string n;
    for (char c : cName)
        if (c != ' ') n += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (size_t i = 0; i < header_.fields.size(); ++i)
        if (header_.fields[i].name == n) return static_cast<int>(i);
    return -1;
}

std::string_view Table::raw(int nField) const {
    const auto& f = header_.fields.at(static_cast<size_t>(nField));
    return std::string_view(rec_).substr(1 + f.offset, f.len);
}

std::string Table::getText(int nField) const {
    const auto& f = header_.fields.at(static_cast<size_t>(nField));
    if (f.type == 'M') {
        if (recno_ > header_.count) return {};
        return memo_.read(memoBlockOf(raw(nField)));
    }
    return std::string(raw(nField));
}

double Table::getNumber(int nField) const {
    return parseNumber(raw(nField));
}
Date Table::getDate(int nField) const {
    return decodeDate(raw(nField));
}
bool Table::getLogical(int nField) const {
    char c = raw(nField)[0];
    return c == 'T' || c == 't' || c == 'Y' || c == 'y';
}

void Table::putText(int nField, std::string_view cValue) {
    requireWritable();
    if (recno_ > header_.count) return;  // nothing to write on the phantom record
    const auto& f = header_.fields.at(static_cast<size_t>(nField));
    std::string old = rec_;
    std::string v;
    switch (f.type) {
        case 'M': {
            uint32_t blk = memo_.write(cValue, memoBlockOf(raw(nField)));
            v = blk == 0 ? std::string(10, ' ') : formatNumber(blk, 10, 0);
            break;
        }
        case 'N':
            v = formatNumber(parseNumber(cValue), f.len, f.dec);
            break;
        case 'D':
            v = encodeDate(decodeDate(cValue));
            break;
        case 'L': {
            char c = cValue.empty() ? ' ' : static_cast<char>(std::toupper(cValue[0]));
            v = (c == 'T' || c == 'Y') ? "T" : (c == ' ' ? " " : "F");
            break;
        }
        default:
            v = std::string(cValue.substr(0, static_cast<size_t>(f.len)));
            v.resize(static_cast<size_t>(f.len), ' ');
    }
    std::memcpy(&rec_[1 + f.offset], v.data(), static_cast<size_t>(f.len));
    writeRecord();
    keyChanged(old);
}

void Table::putNumber(int nField, double nValue) {
    const auto& f = header_.fields.at(static_cast<size_t>(nField));
    putText(nField,
            f.type == 'N' ? formatNumber(nValue, f.len, f.dec) : formatNumber(nValue, 10, 0));
}
void Table::putDate(int nField, Date dValue) {
    putText(nField, encodeDate(dValue));
}
void Table::putLogical(int nField, bool lValue) {
    putText(nField, lValue ? "T" : "F");
}

void Table::append() {
    requireWritable();
    std::string blank(header_.recordLen, ' ');
    uint64_t off = header_.recordsEnd();
    const DbfHeader before = header_;
    const std::string oldRec = rec_;
    const uint32_t oldRecno = recno_;
    const size_t oldPos = pos_;
    const bool oldEof = eof_, oldBof = bof_;
    bool counted = false;
    // The record and the end mark go first; the count last, so a table cut
    // short here still opens with its old records.
    records_.invalidate();
    try {
        std::string bytes = blank + "\x1A";
        writeAt(dbf_, name_, off, bytes.data(), bytes.size());
        header_.count++;
        counted = true;
        writeCount();
        recno_ = header_.count;
        rec_ = blank;
        eof_ = bof_ = false;
        if (index_) {
            IndexEntry e = entryFor(rec_, recno_);
            auto it = std::upper_bound(index_->entries.begin(), index_->entries.end(), e);
            pos_ = static_cast<size_t>(it - index_->entries.begin());
            index_->entries.insert(it, std::move(e));
            saveIndex();
        } else {
            pos_ = recno_ - 1;
        }
    } catch (const TableError&) {
        // Taken back: the old count, the old end of file, the old order.
        // Writing over bytes already there and cutting the file need no
        // room on the disk.
        if (index_) {
            auto& v = index_->entries;
            v.erase(std::remove_if(v.begin(), v.end(),
                                   [&](const IndexEntry& x) { return x.recno > before.count; }),
                    v.end());
        }
        header_ = before;
        if (counted) {
            try {
                writeCount(false);
            } catch (const TableError&) {
            }
        }
        records_.invalidate();
        if (::ftruncate(dbf_.fd(), static_cast<off_t>(off)) == 0) {
            try {
                writeAt(dbf_, name_, off, "\x1A", 1);
            } catch (const TableError&) {
            }
        }
        rec_ = oldRec;
        recno_ = oldRecno;
        pos_ = oldPos;
        eof_ = oldEof;
        bof_ = oldBof;
        throw;
    }
}

void Table::deleteRecord() {
    requireWritable();
    if (recno_ > header_.count) return;
    markRecord('*');
}

void Table::recall() {
    requireWritable();
    if (recno_ > header_.count) return;
    markRecord(' ');
}

void Table::markRecord(char cMark) {
    const char was = rec_[0];
    rec_[0] = cMark;
    try {
        writeRecord();
    } catch (const TableError&) {
        rec_[0] = was;  // the record in hand stays the one on disk
        throw;
    }
}

void Table::pack() {
    requireWritable();
    if (shared_) throwTableError(kSubExclusive, "Exclusive required", name_);
    ReplacementFile out(path_, LockKind::Exclusive);
    DbfHeader h = header_;
    stampToday(h);
    std::vector<uint32_t> renumber(header_.count + 1, 0);
    uint32_t kept = 0;
    // Keep the header bytes as they are but for the count and the date: other
    // tools' headers may carry more than ours.
    std::string oldHead(header_.headerLen, '\0');
    readAt(dbf_, name_, 0, oldHead.data(), oldHead.size());
    out.write(oldHead);
    std::string keptBytes;
    forEachChunk([&](uint32_t r, std::string_view chunk) {
        keptBytes.clear();
        for (size_t at = 0; at < chunk.size(); at += header_.recordLen, ++r) {
            std::string_view rec = chunk.substr(at, header_.recordLen);
            if (rec[0] == '*') continue;
            renumber[r] = ++kept;
            keptBytes.append(rec);
        }
        out.write(keptBytes);
    });
    out.write("\x1A");
    h.count = kept;
    std::string patch = encodeDbfHeader(h).substr(1, 7);
    out.writeAt(1, patch);
    out.flush();

    std::optional<ReplacementFile> ntx;
    std::vector<IndexEntry> entries;
    if (index_) {
        // Deleting records keeps the order of the others: renumber in place.
        entries.reserve(kept);
        for (const auto& e : index_->entries)
            if (e.recno <= header_.count && renumber[e.recno])
                entries.push_back({e.sort, e.key, renumber[e.recno]});
        ntx.emplace(index_->path);
        ntx->write(encodeIndex(entries, ++index_->version));
        ntx->flush();
    }
    out.commit();
    if (ntx) ntx->commit();
    dbf_ = out.release();
    records_.invalidate();
    records_.mapWhole(dbf_, h.recordOffset(1), h.recordsEnd() - h.recordOffset(1));
    header_ = h;
    if (index_) index_->entries = std::move(entries);
    goTop();
}

// Every record in file order, a megabyte of whole records at a time:
// onChunk(first record's number, the chunk's bytes).
void Table::forEachChunk(const std::function<void(uint32_t, std::string_view)>& onChunk) const {
    const size_t chunkRecords = std::max<size_t>(1, (1u << 20) / header_.recordLen);
    std::string chunk;
    for (uint32_t r = 1; r <= header_.count;) {
        const size_t n = std::min<size_t>(chunkRecords, header_.count - r + 1);
        chunk.resize(n * header_.recordLen);
        readAt(dbf_, name_, header_.recordOffset(r), chunk.data(), chunk.size());
        onChunk(r, chunk);
        r += static_cast<uint32_t>(n);
    }
}

void Table::readRecords(const std::function<void(uint32_t, std::string_view)>& onPiece) const {
    const uint64_t size = fileSize(dbf_, name_);
    const uint64_t start = header_.recordOffset(1);
    const uint64_t whole = size <= start ? 0 : (size - start) / header_.recordLen;
    const auto count = static_cast<uint32_t>(std::min<uint64_t>(header_.count, whole));
    uint64_t mapStart = 0;
    const MappedFile* map = records_.mapping(mapStart);
    const uint64_t bytes = static_cast<uint64_t>(count) * header_.recordLen;
    if (map && mapStart == start && bytes <= map->size()) {
        // Straight from the mapping, under its guard against a shortened file.
        if (count > 0 && !map->guarded([&] {
                onPiece(1, std::string_view(map->data(), static_cast<size_t>(bytes)));
            }))
            throwReadError(name_);
        return;
    }
    // Large enough for one system call to cost nothing beside the work,
    // small enough to stay in the processor's cache.
    const size_t perPiece = std::max<size_t>(1, (256 * 1024) / header_.recordLen);
    std::string piece;
    for (uint32_t r = 1; r <= count;) {
        const size_t n = std::min<size_t>(perPiece, count - r + 1);
        piece.resize(n * header_.recordLen);
        readAt(dbf_, name_, header_.recordOffset(r), piece.data(), piece.size());
        onPiece(r, piece);
        r += static_cast<uint32_t>(n);
    }
}

// --- the index ------------------------------------------------------------------

Table::IndexEntry Table::entryFor(std::string_view record, uint32_t recno) const {
    std::string key = index_->expr.eval(record);
    return {collationSortKey(key), std::move(key), recno};
}

void Table::buildEntries(Index& ix) const {
    ix.entries.clear();
    ix.entries.reserve(header_.count);
    forEachChunk([&](uint32_t r, std::string_view chunk) {
        for (size_t at = 0; at < chunk.size(); at += header_.recordLen, ++r) {
            std::string key = ix.expr.eval(chunk.substr(at, header_.recordLen));
            ix.entries.push_back({collationSortKey(key), std::move(key), r});
        }
    });
    std::sort(ix.entries.begin(), ix.entries.end());
}

std::string Table::encodeIndex(const std::vector<IndexEntry>& entries, uint16_t version) const {
    std::vector<NtxEntry> disk;
    disk.reserve(entries.size());
    for (const auto& e : entries) disk.push_back({e.key, e.recno});
    return encodeNtx(index_->expr.text(), static_cast<uint16_t>(index_->expr.length()),
                     static_cast<uint16_t>(index_->expr.decimals()), disk, version);
}

void Table::saveIndex() {
    if (!index_ || readOnly_) return;
    ReplacementFile f(index_->path);
    f.write(encodeIndex(index_->entries, ++index_->version));
    f.flush();
    f.commit();
}

void Table::setIndex(const std::string& cFile, const std::string& cRebuild) {
    if (!isOpen()) throwOpenError(cFile, 2);
    std::string path = resolveTableFile(cFile, ".NTX");
    if (!cRebuild.empty() && !readOnly_ && !shared_) {
        try {
            setIndex(path);
            return;
        } catch (const TableError& e) {
            // Missing, unreadable or damaged: the table is the truth, as
            // for a stale index. Anything else (a lock, no permission) is
            // reported.
            const bool missing = e.info.subCode == kSubOpen && e.info.osCode == kDosFileNotFound;
            if (!missing && e.info.subCode != kSubCorrupt && e.info.subCode != kSubRead) throw;
        }
        createIndex(path, cRebuild);
        return;
    }
    Index ix;
    ix.path = path;
    ix.name = baseName(path);
    FileHandle f = openTableFile(path, true, LockKind::None);
    NtxContents c = readNtx(f, ix.name);
    if (!shared_ && !readOnly_) removeStaleReplacements(path);
    ix.expr = KeyExpr::parse(c.header.expr, header_.fields, ix.name);
    if (ix.expr.length() != c.header.keySize) throwCorrupt(ix.name);
    ix.version = c.header.version;
    bool stale = c.entries.size() != header_.count;
    std::vector<bool> seen(header_.count + 1, false);
    for (const auto& e : c.entries) {
        if (e.recno < 1 || e.recno > header_.count || seen[e.recno]) {
            stale = true;
            break;
        }
        seen[e.recno] = true;
    }
    if (stale) {
        // An index left behind by an interrupted update: the table is the
        // truth, so the order is built again from it.
        buildEntries(ix);
        index_ = std::move(ix);
        saveIndex();
    } else {
        ix.entries.reserve(c.entries.size());
        for (auto& e : c.entries)
            ix.entries.push_back({collationSortKey(e.key), std::move(e.key), e.recno});
        // Other tools may order by plain bytes; navigation follows ours.
        if (!std::is_sorted(ix.entries.begin(), ix.entries.end()))
            std::stable_sort(ix.entries.begin(), ix.entries.end());
        index_ = std::move(ix);
    }
    goTop();
}

void Table::createIndex(const std::string& cFile, const std::string& cExpr) {
    requireWritable();
    std::string path = withDefaultExt(cFile, ".NTX");
    Index ix;
    ix.path = path;
    ix.name = baseName(path);
    ix.expr = KeyExpr::parse(cExpr, header_.fields, ix.name);
    buildEntries(ix);
    index_ = std::move(ix);
    saveIndex();
    goTop();
}

void Table::clearIndex() {
    index_.reset();
    if (isOpen()) goTo(recno_);
}

size_t Table::posOf(uint32_t recno) const {
    std::string rec(header_.recordLen, ' ');
    readAt(dbf_, name_, header_.recordOffset(recno), rec.data(), rec.size());
    IndexEntry e = entryFor(rec, recno);
    auto it = std::lower_bound(index_->entries.begin(), index_->entries.end(), e);
    if (it != index_->entries.end() && it->recno == recno)
        return static_cast<size_t>(it - index_->entries.begin());
    // Not where its key says: look it up the long way.
    for (size_t i = 0; i < index_->entries.size(); ++i)
        if (index_->entries[i].recno == recno) return i;
    return index_->entries.size();
}

void Table::keyChanged(const std::string& oldRecord) {
    if (!index_) return;
    IndexEntry before = entryFor(oldRecord, recno_);
    IndexEntry after = entryFor(rec_, recno_);
    auto& v = index_->entries;
    if (before.sort == after.sort) {
        if (before.key == after.key) return;
        // Same place in the order, other bytes (an accent): store the new ones.
        auto it = std::lower_bound(v.begin(), v.end(), before);
        if (it != v.end() && it->recno == recno_) it->key = after.key;
        saveIndex();
        return;
    }
    auto it = std::lower_bound(v.begin(), v.end(), before);
    if (it != v.end() && it->recno == recno_) {
        v.erase(it);
    } else {
        v.erase(std::remove_if(v.begin(), v.end(),
                               [&](const IndexEntry& e) { return e.recno == recno_; }),
                v.end());
    }
    auto at = std::upper_bound(v.begin(), v.end(), after);
    pos_ = static_cast<size_t>(at - v.begin());
    v.insert(at, std::move(after));
    saveIndex();
}

// --- navigation ------------------------------------------------------------------

void Table::place(size_t ordinal) {
    if (ordinal >= orderSize()) {
        pos_ = orderSize();
        recno_ = header_.count + 1;
        eof_ = true;
    } else {
        pos_ = ordinal;
        recno_ = index_ ? index_->entries[ordinal].recno : static_cast<uint32_t>(ordinal + 1);
        eof_ = false;
    }
    load();
}

bool Table::keyStale() const {
    if (!index_ || eof_ || pos_ >= index_->entries.size()) return false;
    const IndexEntry& e = index_->entries[pos_];
    return e.recno == recno_ && index_->expr.eval(rec_) != e.key;
}

void Table::rebuildIndex() {
    // The record read through the index does not carry the key the index
    // gives it: the index is stale, and the table is the truth.
    buildEntries(*index_);
    saveIndex();
}

void Table::settle(size_t ordinal) {
    place(ordinal);
    if (keyStale()) {
        rebuildIndex();
        place(ordinal);
    }
}

void Table::goTop() {
    settle(0);
    bof_ = orderSize() == 0;
}

void Table::goBottom() {
    settle(orderSize() == 0 ? 0 : orderSize() - 1);
    bof_ = orderSize() == 0;
}

void Table::goTo(long nRecord) {
    if (nRecord < 1 || static_cast<uint64_t>(nRecord) > header_.count) {
        settle(orderSize());
        bof_ = header_.count == 0;
        return;
    }
    if (index_) {
        for (int pass = 0; pass < 2; ++pass) {
            pos_ = posOf(static_cast<uint32_t>(nRecord));
            recno_ = static_cast<uint32_t>(nRecord);
            eof_ = false;
            load();
            if (pass > 0 || !keyStale()) break;
            rebuildIndex();
        }
    } else {
        settle(static_cast<size_t>(nRecord - 1));
    }
    bof_ = false;
}

void Table::skip(long nRecords) {
    if (nRecords == 0) {
        load();
        return;
    }
    if (orderSize() == 0) {
        settle(0);
        eof_ = bof_ = true;
        return;
    }
    const uint32_t from = recno_;
    for (int pass = 0; pass < 2; ++pass) {
        long long target = static_cast<long long>(pos_) + nRecords;
        if (nRecords > 0) {
            bof_ = false;
            place(target >= static_cast<long long>(orderSize()) ? orderSize()
                                                                : static_cast<size_t>(target));
        } else if (target < 0) {
            place(0);
            bof_ = true;
        } else {
            place(static_cast<size_t>(target));
            bof_ = false;
        }
        if (pass > 0 || !keyStale()) break;
        // Move again from the same record in the rebuilt order.
        rebuildIndex();
        pos_ = from <= header_.count ? posOf(from) : orderSize();
    }
}

}  // namespace dorvan
