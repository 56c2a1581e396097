#include "runtime/tables/tables.hpp"

#include <cmath>

#include "runtime/console/console.hpp"
#include "runtime/tables/table_error.hpp"

namespace dorvan {

WorkArea& WorkArea::get() {
    static WorkArea area;
    return area;
}

namespace {

Table& area() {
    return WorkArea::get().table;
}

// Runs an operation, reporting a failure through the default failure
// report: "Retry" runs it again where that can help, "Default" gives up.
template <class F>
auto guarded(F&& f, decltype(f()) fallback = {}) -> decltype(f()) {
    for (;;) {
        try {
            return f();
        } catch (const TableError& e) {
            ErrorChoice c = RAISEERROR(e.info);
            if (c == ErrorChoice::Retry && e.info.canRetry) continue;
            return fallback;
        }
    }
}

template <class F>
void guardedVoid(F&& f) {
    guarded([&] {
        f();
        return 0;
    });
}

int fieldOrFail(std::string_view cName) {
    int n = area().fieldPos(cName);
    if (n < 0) {
        TableError e;
        e.info.subsystem = "BASE";
        e.info.subCode = kSubNoField;
        e.info.description = "Variable does not exist";
        e.info.operation = std::string(cName);
        throw e;
    }
    return n;
}

void requireOpen() {
    if (!area().isOpen()) {
        TableError e;
        e.info.subsystem = "DBCMD";
        e.info.subCode = kSubNoWorkarea;
        e.info.description = "Workarea not in use";
        throw e;
    }
}

}  // namespace

void DBUSEAREA(std::string_view cTable, bool lShared, bool lReadOnly) {
    CallFrame frame("DBUSEAREA");
    guardedVoid([&] { area().open(std::string(cTable), lShared, lReadOnly); });
}

bool USED() {
    return area().isOpen();
}

void DBSETINDEX(std::string_view cIndex) {
    CallFrame frame("DBSETINDEX");
    guardedVoid([&] {
        requireOpen();
        area().setIndex(std::string(cIndex));
    });
}

void DBSETINDEX(std::string_view cIndex, std::string_view cKeyExpr) {
    CallFrame frame("DBSETINDEX");
    guardedVoid([&] {
        requireOpen();
        area().setIndex(std::string(cIndex), std::string(cKeyExpr));
    });
}

bool DBREADONLY() {
    return area().isOpen() && area().readOnly();
}

void DBCLEARINDEX() {
    area().clearIndex();
}

void DBCREATE(std::string_view cTable, const std::vector<FieldInfo>& aStruct) {
    CallFrame frame("DBCREATE");
    guardedVoid([&] { Table::create(std::string(cTable), aStruct); });
}

void DBCREATEINDEX(std::string_view cIndex, std::string_view cKeyExpr) {
    CallFrame frame("DBCREATEINDEX");
    guardedVoid([&] {
        requireOpen();
        area().createIndex(std::string(cIndex), std::string(cKeyExpr));
    });
}

void DBCLOSEAREA() {
    area().close();
}
void DBCLOSEALL() {
    WorkArea::get().reset();
}

void DBGOTOP() {
    guardedVoid([] {
        if (area().isOpen()) area().goTop();
    });
}
void DBGOBOTTOM() {
    guardedVoid([] {
        if (area().isOpen()) area().goBottom();
    });
}
void DBGOTO(double nRecord) {
    guardedVoid([&] {
        if (area().isOpen()) area().goTo(static_cast<long>(std::trunc(nRecord)));
    });
}
void DBSKIP(double nRecords) {
    guardedVoid([&] {
        if (area().isOpen()) area().skip(static_cast<long>(std::trunc(nRecords)));
    });
}

int RECNO() {
    return area().isOpen() ? static_cast<int>(area().recNo()) : 0;
}
int LASTREC() {
    return area().isOpen() ? static_cast<int>(area().lastRec()) : 0;
}
bool DBEOF() {
    return !area().isOpen() || area().eof();
}
bool BOF() {
    return !area().isOpen() || area().bof();
}
bool DELETED() {
    return area().isOpen() && area().deleted();
}

void DBAPPEND() {
    CallFrame frame("DBAPPEND");
    guardedVoid([] {
        requireOpen();
        area().append();
    });
}
void DBDELETE() {
    guardedVoid([] {
        requireOpen();
        area().deleteRecord();
    });
}
void DBRECALL() {
    guardedVoid([] {
        requireOpen();
        area().recall();
    });
}
void DBPACK() {
    CallFrame frame("DBPACK");
    guardedVoid([] {
        requireOpen();
        area().pack();
    });
}

DeletionMark::~DeletionMark() {
    if (kept_) return;
    // Overwriting one byte already there needs no room on the disk. No
    // report from here: this may run while the program is ending.
    try {
        Table& t = area();
        if (!t.isOpen() || nRecord_ < 1 || static_cast<uint32_t>(nRecord_) > t.lastRec()) return;
        if (t.recNo() != static_cast<uint32_t>(nRecord_)) t.goTo(nRecord_);
        if (t.deleted()) t.recall();
    } catch (const TableError&) {
    }
}

std::vector<FieldInfo> DBSTRUCT() {
    return area().isOpen() ? area().fields() : std::vector<FieldInfo>{};
}

std::vector<std::string> FIELDNAMES() {
    std::vector<std::string> out;
    if (area().isOpen())
        for (const auto& f : area().fields()) out.push_back(f.name);
    return out;
}

int FIELDPOS(std::string_view cName) {
    return area().isOpen() ? area().fieldPos(cName) + 1 : 0;
}

std::string FIELDTEXT(std::string_view cName) {
    return guarded([&] {
        requireOpen();
        return area().getText(fieldOrFail(cName));
    });
}
double FIELDNUM(std::string_view cName) {
    return guarded([&] {
        requireOpen();
        return area().getNumber(fieldOrFail(cName));
    });
}
Date FIELDDATE(std::string_view cName) {
    return guarded([&] {
        requireOpen();
        return area().getDate(fieldOrFail(cName));
    });
}
bool FIELDLOG(std::string_view cName) {
    return guarded([&] {
        requireOpen();
        return area().getLogical(fieldOrFail(cName));
    });
}

void FIELDPUT(std::string_view cName, std::string_view cValue) {
    guardedVoid([&] {
        requireOpen();
        area().putText(fieldOrFail(cName), cValue);
    });
}
void FIELDPUT(std::string_view cName, const char* cValue) {
    FIELDPUT(cName, std::string_view(cValue));
}
void FIELDPUT(std::string_view cName, double nValue) {
    guardedVoid([&] {
        requireOpen();
        area().putNumber(fieldOrFail(cName), nValue);
    });
}
void FIELDPUT(std::string_view cName, Date dValue) {
    guardedVoid([&] {
        requireOpen();
        area().putDate(fieldOrFail(cName), dValue);
    });
}
void FIELDPUT(std::string_view cName, bool lValue) {
    guardedVoid([&] {
        requireOpen();
        area().putLogical(fieldOrFail(cName), lValue);
    });
}

FieldBlock FIELDBLOCK(std::string_view cName) {
    FieldBlock b;
    b.cName = std::string(cName);
    if (area().isOpen()) {
        int n = area().fieldPos(cName);
        if (n >= 0) {
            const auto& f = area().fields()[static_cast<size_t>(n)];
            b.cName = f.name;
            b.type = f.type;
            b.len = f.len;
            b.dec = f.dec;
        }
    }
    return b;
}

}  // namespace dorvan
