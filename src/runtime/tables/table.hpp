#pragma once
// One open table: the .DBF, its .DBT when it has memo fields, and at most
// one .NTX index that orders the navigation. Failures throw TableError.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/base/date.hpp"
#include "runtime/tables/dbf_header.hpp"
#include "runtime/tables/file_io.hpp"
#include "runtime/tables/key_expr.hpp"
#include "runtime/tables/memo_file.hpp"
#include "runtime/tables/record_cache.hpp"

namespace dorvan {

// NAME, NAME.DBF or a path: the file actually there, trying the usual
// upper- and lower-case spellings of the name and extension.
std::string resolveTableFile(const std::string& cName, const std::string& cExt);

class Table {
public:
    Table() = default;
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    void open(const std::string& cFile, bool lShared = false, bool lReadOnly = false);
    // Writes an empty table (and an empty memo file when it has memo fields).
    static void create(const std::string& cFile, std::vector<FieldInfo> aStruct);
    void close();
    bool isOpen() const { return dbf_.isOpen(); }
    bool readOnly() const { return readOnly_; }
    const std::string& fileName() const { return name_; }
    const std::string& path() const { return path_; }

    // Opens an index. With cRebuild, a table open for editing whose index is
    // missing or damaged gets it built again on that key (saved as cFile).
    void setIndex(const std::string& cFile, const std::string& cRebuild = {});
    // Builds an index on cExpr over the whole table and makes it the order.
    void createIndex(const std::string& cFile, const std::string& cExpr);
    void clearIndex();
    bool hasIndex() const { return index_.has_value(); }
    std::string indexExpr() const { return index_ ? index_->expr.text() : std::string(); }

    void goTop();
    void goBottom();
    void goTo(long nRecord);
    void skip(long nRecords = 1);
    uint32_t recNo() const { return recno_; }
    uint32_t lastRec() const { return header_.count; }
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    bool deleted() const { return rec_[0] == '*'; }
    // Bytes of records read from the .DBF since the table was made.
    uint64_t recordBytesRead() const { return records_.bytesRead(); }
    // Bytes of records mapped when the table was opened (0: too large to be).
    uint64_t recordBytesMapped() const { return records_.bytesMapped(); }

    const std::vector<FieldInfo>& fields() const { return header_.fields; }
    size_t recordLength() const { return header_.recordLen; }
    // The stored records from the first, in file order and large pieces,
    // as far as the file holds whole ones: onPiece(first record, bytes).
    // The bytes may be the table's mapping: onPiece reads them without
    // owning objects with destructors while it does (see MappedFile).
    void readRecords(const std::function<void(uint32_t, std::string_view)>& onPiece) const;
    const MemoFile& memoFile() const { return memo_; }
    int fieldPos(std::string_view cName) const;  // -1 when there is none
    std::string_view raw(int nField) const;
    std::string getText(int nField) const;  // memo text, or the stored text
    double getNumber(int nField) const;
    Date getDate(int nField) const;
    bool getLogical(int nField) const;
    void putText(int nField, std::string_view cValue);
    void putNumber(int nField, double nValue);
    void putDate(int nField, Date dValue);
    void putLogical(int nField, bool lValue);

    // All or nothing: when the record, the count or the index cannot be
    // written, the table is left as it was.
    void append();
    void deleteRecord();
    void recall();
    // Removes the deleted records into a new file renamed over the old one;
    // the index is rebuilt the same way. Memo blocks stay where they are.
    void pack();

private:
    struct IndexEntry {
        std::string sort;  // collation sort key
        std::string key;   // the key bytes as stored
        uint32_t recno;
        bool operator<(const IndexEntry& o) const {
            int c = sort.compare(o.sort);
            return c != 0 ? c < 0 : recno < o.recno;
        }
    };
    struct Index {
        std::string path;
        std::string name;
        KeyExpr expr;
        std::vector<IndexEntry> entries;
        uint16_t version = 1;
    };

    void load();
    void writeRecord();
    void markRecord(char cMark);         // the deletion flag
    void writeCount(bool stamp = true);  // the count and the date (today's when stamp)
    void requireWritable() const;
    IndexEntry entryFor(std::string_view record, uint32_t recno) const;
    void forEachChunk(const std::function<void(uint32_t, std::string_view)>& onChunk) const;
    void buildEntries(Index& ix) const;
    void saveIndex();
    std::string encodeIndex(const std::vector<IndexEntry>& entries, uint16_t version) const;
    size_t posOf(uint32_t recno) const;
    void settle(size_t ordinal);  // go to the ordinal'th record of the order
    void place(size_t ordinal);   // the same, trusting the index
    bool keyStale() const;        // the current record's key is not the index's
    void rebuildIndex();
    void keyChanged(const std::string& oldRecord);
    size_t orderSize() const { return header_.count; }

    FileHandle dbf_;
    RecordCache records_;
    MemoFile memo_;
    std::string path_, name_;
    DbfHeader header_;
    bool readOnly_ = false, shared_ = false;
    std::optional<Index> index_;
    std::string rec_ = " ";
    uint32_t recno_ = 1;
    size_t pos_ = 0;  // ordinal in the index order
    bool eof_ = true, bof_ = true;
};

}  // namespace dorvan
