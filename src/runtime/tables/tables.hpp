#pragma once
// The table routines the program calls: one work area holding one table
// (with its memo file and at most one index). Failures go to the default
// failure report; after "Default" the routine returns with nothing done.
//
// EOF is a macro of the C library, so the end flag is DBEOF().
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/base/date.hpp"
#include "runtime/tables/dbf_header.hpp"
#include "runtime/tables/table.hpp"

namespace dorvan {

// The one work area of the program.
class WorkArea {
public:
    static WorkArea& get();
    void reset() { table.close(); }
    Table table;

private:
    WorkArea() = default;
};

// Opens NAME.DBF (and NAME.DBT) from the current directory, replacing what
// is open; positioned on the first record. Exclusive, read-write unless told.
void DBUSEAREA(std::string_view cTable, bool lShared = false, bool lReadOnly = false);
bool USED();
void DBSETINDEX(std::string_view cIndex);
// The same; on a table open for editing, an index that is missing or
// damaged is built again on cKeyExpr instead of failing.
void DBSETINDEX(std::string_view cIndex, std::string_view cKeyExpr);
// Whether the table in use was opened read-only.
bool DBREADONLY();
void DBCLEARINDEX();
void DBCREATE(std::string_view cTable, const std::vector<FieldInfo>& aStruct);
void DBCREATEINDEX(std::string_view cIndex, std::string_view cKeyExpr);
void DBCLOSEAREA();
void DBCLOSEALL();

void DBGOTOP();
void DBGOBOTTOM();
void DBGOTO(double nRecord);
void DBSKIP(double nRecords = 1);
int RECNO();
int LASTREC();
bool DBEOF();
bool BOF();
bool DELETED();

void DBAPPEND();
void DBDELETE();
void DBRECALL();
void DBPACK();

// A record just marked deleted whose removal has not yet been confirmed:
// unless keep() is called (the pack went through), the mark is taken back
// when this goes, whatever way the caller leaves, so the table on disk is
// the one the screen shows.
class DeletionMark {
public:
    explicit DeletionMark(int nRecord) : nRecord_(nRecord) {}
    ~DeletionMark();
    DeletionMark(const DeletionMark&) = delete;
    DeletionMark& operator=(const DeletionMark&) = delete;
    void keep() { kept_ = true; }

private:
    int nRecord_;
    bool kept_ = false;
};

// The structure, for the browser.
std::vector<FieldInfo> DBSTRUCT();
std::vector<std::string> FIELDNAMES();
int FIELDPOS(std::string_view cName);  // 1-based, 0 when absent

// Field values by name. FIELDTEXT gives the text of C and M fields and the
// stored text of the others (numbers right-aligned, dates YYYYMMDD, T/F).
std::string FIELDTEXT(std::string_view cName);
double FIELDNUM(std::string_view cName);
Date FIELDDATE(std::string_view cName);
bool FIELDLOG(std::string_view cName);
void FIELDPUT(std::string_view cName, std::string_view cValue);
void FIELDPUT(std::string_view cName, const char* cValue);
void FIELDPUT(std::string_view cName, double nValue);
void FIELDPUT(std::string_view cName, Date dValue);
void FIELDPUT(std::string_view cName, bool lValue);

// A field's reader and writer, as the browse columns use them.
struct FieldBlock {
    std::string cName;
    char type = 'C';
    int len = 0;
    int dec = 0;
    std::string get() const { return FIELDTEXT(cName); }
    void put(std::string_view cValue) const { FIELDPUT(cName, cValue); }
    double getNumber() const { return FIELDNUM(cName); }
    void putNumber(double nValue) const { FIELDPUT(cName, nValue); }
    Date getDate() const { return FIELDDATE(cName); }
    void putDate(Date dValue) const { FIELDPUT(cName, dValue); }
    bool getLogical() const { return FIELDLOG(cName); }
    void putLogical(bool lValue) const { FIELDPUT(cName, lValue); }
};
FieldBlock FIELDBLOCK(std::string_view cName);

// Soft line breaks (141, 10) become hard ones (13, 10).
std::string HARDCR(std::string_view cText);
// Lines of cText word-wrapped at nWidth columns; words longer than the width
// are cut. Hard and soft line breaks both end a line.
int MLCOUNT(std::string_view cText, int nWidth = 79);
// A text's stored lines, as the viewer, the command line and the web edition
// show them: a line ends at a carriage return (the character after it is
// skipped) or at a soft break (141, 10); what follows the last end is the
// last line, also when empty.
std::vector<std::string> memoLines(std::string_view cText);

}  // namespace dorvan
