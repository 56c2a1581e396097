// The table layer's writes when the disk is full, the file size limit is
// reached, or the name to write is no file: the files stay byte for byte
// as they were, no new file is left, and the table in hand is what is on
// disk.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>

#include <cstring>
#include <filesystem>
#include <functional>

#include "../support/small_disk.hpp"
#include "runtime/base/errno_text.hpp"
#include "runtime/tables/memo_file.hpp"
#include "table_fixture.hpp"

namespace dorvan {
namespace {

namespace fs = std::filesystem;
using testing::otherFiles;
using testing::readBytes;

const std::vector<std::string> kNames = {"PERA", "ANIS", "MANGO", "HIGO", "KIWI", "COCO"};

// T.DBF with its index T.NTX in dir.
void makeIndexed(const std::string& dir) {
    testing::makeNames(dir + "/T.DBF", kNames);
    Table t;
    t.open(dir + "/T.DBF");
    t.createIndex(dir + "/T.NTX", "UPPER(NAME)");
}

std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

std::vector<std::string> namesInOrder(Table& t) {
    std::vector<std::string> v;
    for (t.goTop(); !t.eof(); t.skip(1)) v.push_back(trimmed(t.getText(0)));
    return v;
}

TEST(FullDisk, AnAppendPastTheSizeLimitIsTakenBack) {
    testing::TempDir dir;
    makeIndexed(dir.path());
    const std::string dbf = readBytes(dir / "T.DBF"), ntx = readBytes(dir / "T.NTX");
    const int code = testing::underSizeLimit(dbf.size(), [&] {
        Table t;
        t.open(dir / "T.DBF");
        t.setIndex(dir / "T.NTX");
        t.goTo(3);
        try {
            t.append();
            return 1;
        } catch (const TableError& e) {
            if (e.info.reason != errnoText(EFBIG)) return 2;
        }
        if (t.lastRec() != kNames.size() || t.recNo() != 3 || trimmed(t.getText(0)) != "MANGO")
            return 3;
        return namesInOrder(t).size() == kNames.size() ? 0 : 4;
    });
    EXPECT_EQ(code, 0) << "1: appended; 2: another reason; 3, 4: the table in hand differs";
    EXPECT_EQ(readBytes(dir / "T.DBF"), dbf);
    EXPECT_EQ(readBytes(dir / "T.NTX"), ntx);
    EXPECT_EQ(otherFiles(dir.path(), {"T.DBF", "T.NTX"}), std::vector<std::string>{});
}

// On a full disk the record fits in the file's last block while the index's
// new file finds no room: the record and the count written are taken back.
TEST(FullDisk, AnAppendWhoseIndexFindsNoRoomIsTakenBack) {
    testing::SmallDisk disk;
    if (!disk.ok()) GTEST_SKIP() << disk.why;
    makeIndexed(disk.path);
    const std::string dbf = readBytes(disk.path + "/T.DBF"), ntx = readBytes(disk.path + "/T.NTX");
    Table t;
    t.open(disk.path + "/T.DBF");
    t.setIndex(disk.path + "/T.NTX");
    disk.fill();
    ErrorInfo e = testing::failureOf([&] { t.append(); });
    EXPECT_EQ(e.reason, errnoText(ENOSPC)) << e.description;
    EXPECT_EQ(t.lastRec(), kNames.size());
    EXPECT_EQ(namesInOrder(t),
              (std::vector<std::string>{"ANIS", "COCO", "HIGO", "KIWI", "MANGO", "PERA"}));
    t.close();
    disk.free();
    EXPECT_EQ(readBytes(disk.path + "/T.DBF"), dbf);
    EXPECT_EQ(readBytes(disk.path + "/T.NTX"), ntx);
    EXPECT_EQ(otherFiles(disk.path, {"T.DBF", "T.NTX"}), std::vector<std::string>{});
}

TEST(FullDisk, APackThatFindsNoRoomLeavesBothFiles) {
    testing::SmallDisk disk;
    if (!disk.ok()) GTEST_SKIP() << disk.why;
    makeIndexed(disk.path);
    Table t;
    t.open(disk.path + "/T.DBF");
    t.setIndex(disk.path + "/T.NTX");
    t.goTo(2);
    t.deleteRecord();
    t.close();
    const std::string dbf = readBytes(disk.path + "/T.DBF"), ntx = readBytes(disk.path + "/T.NTX");
    t.open(disk.path + "/T.DBF");
    t.setIndex(disk.path + "/T.NTX");
    disk.fill();
    ErrorInfo e = testing::failureOf([&] { t.pack(); });
    EXPECT_EQ(e.description, "Write error");
    EXPECT_EQ(e.reason, errnoText(ENOSPC));
    EXPECT_EQ(t.lastRec(), kNames.size());
    t.goTo(2);
    EXPECT_TRUE(t.deleted());
    t.close();
    disk.free();
    EXPECT_EQ(readBytes(disk.path + "/T.DBF"), dbf);
    EXPECT_EQ(readBytes(disk.path + "/T.NTX"), ntx);
    EXPECT_EQ(otherFiles(disk.path, {"T.DBF", "T.NTX"}), std::vector<std::string>{});
}

TEST(MemoWriter, RefusesATextTheReaderWouldCallDamaged) {
    testing::TempDir dir;
    Table::create(dir / "M.DBF", {{"TEXTO", 'M', 10, 0, 0}});
    Table t;
    t.open(dir / "M.DBF");
    t.append();
    const std::string longest(kMemoMax, 'a');
    t.putText(0, longest);
    EXPECT_EQ(t.getText(0), longest);
    const std::string dbt = readBytes(dir / "M.DBT"), dbf = readBytes(dir / "M.DBF");
    ErrorInfo e = testing::failureOf([&] { t.putText(0, std::string(kMemoMax + 1, 'b')); });
    EXPECT_EQ(e.description, "Write error");
    EXPECT_NE(e.reason.find("65535"), std::string::npos) << e.reason;
    EXPECT_EQ(t.getText(0), longest);
    EXPECT_EQ(readBytes(dir / "M.DBT"), dbt);
    EXPECT_EQ(readBytes(dir / "M.DBF"), dbf);
}

// A new table or index in the place of a folder, a pipe, a socket or a
// device would take that away from everyone: refused, left as it is. A
// link is replaced and what it leads to left alone.
TEST(Replacement, OnlyAFileOrALinkIsReplaced) {
    testing::TempDir dir;
    fs::create_directory(dir / "carpeta.dbf");
    ASSERT_EQ(mkfifo((dir / "tubo.dbf").c_str(), 0644), 0);
    int s = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    const std::string sock = dir / "enchufe.dbf";
    ASSERT_LT(sock.size(), sizeof a.sun_path);
    std::strcpy(a.sun_path, sock.c_str());
    ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    struct Case {
        std::string name;
        const char* reason;
    };
    std::vector<Case> cases = {{"carpeta.dbf", "es una carpeta, no un archivo"},
                               {"tubo.dbf", "es una tubería, no un archivo"},
                               {"enchufe.dbf", "es un socket, no un archivo"}};
    if (geteuid() == 0 && mknod((dir / "nulo.dbf").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0)
        cases.push_back({"nulo.dbf", "es un dispositivo, no un archivo"});
    for (const auto& c : cases) {
        struct stat before, after;
        ASSERT_EQ(lstat((dir / c.name).c_str(), &before), 0);
        ErrorInfo e = testing::failureOf([&] {
            Table::create(dir / c.name, {{"NAME", 'C', 10, 0, 0}});
        });
        EXPECT_EQ(e.description, "Create error") << c.name;
        EXPECT_EQ(e.reason, c.reason) << c.name;
        EXPECT_NE(e.operation.find(c.name), std::string::npos) << "the name is given";
        ASSERT_EQ(lstat((dir / c.name).c_str(), &after), 0);
        EXPECT_EQ(before.st_mode, after.st_mode) << c.name;
        EXPECT_EQ(before.st_ino, after.st_ino) << c.name;
    }
    close(s);
    std::ofstream(dir / "victima") << "intacto";
    fs::create_symlink(dir / "victima", dir / "enlace.dbf");
    Table::create(dir / "enlace.dbf", {{"NAME", 'C', 10, 0, 0}});
    EXPECT_FALSE(fs::is_symlink(dir / "enlace.dbf"));
    EXPECT_EQ(readBytes(dir / "victima"), "intacto");
    std::vector<std::string> names;
    for (const auto& c : cases) names.push_back(c.name);
    for (const char* n : {"victima", "enlace.dbf"}) names.push_back(n);
    EXPECT_EQ(otherFiles(dir.path(), names), std::vector<std::string>{}) << "no new file left";
}

// The index of a table opened for editing is built again when it is
// missing or damaged; opened read-only, the failure stands.
TEST(IndexRebuild, AMissingOrDamagedIndexIsBuiltAgain) {
    const std::vector<std::string> order = {"ANIS", "COCO", "HIGO", "KIWI", "MANGO", "PERA"};
    struct Case {
        const char* what;
        std::function<void(const std::string&)> harm;
    };
    const Case cases[] = {
        {"missing", [](const std::string& p) { fs::remove(p); }},
        {"empty", [](const std::string& p) { testing::writeBytes(p, ""); }},
        {"garbage",
         [](const std::string& p) { testing::writeBytes(p, std::string(2048, '\x7F')); }},
        {"cut short",
         [](const std::string& p) { testing::writeBytes(p, readBytes(p).substr(0, 700)); }},
    };
    for (const auto& c : cases) {
        testing::TempDir dir;
        makeIndexed(dir.path());
        c.harm(dir / "T.NTX");
        Table ro;
        ro.open(dir / "T.DBF", true, true);
        EXPECT_NE(
            testing::failureOf([&] { ro.setIndex(dir / "T.NTX", "UPPER(NAME)"); }).description, "")
            << c.what << ": read-only, nothing is written";
        ro.close();
        Table t;
        t.open(dir / "T.DBF");
        ASSERT_EQ(testing::failureOf([&] { t.setIndex(dir / "T.NTX", "UPPER(NAME)"); }).description,
                  "")
            << c.what;
        EXPECT_EQ(namesInOrder(t), order) << c.what;
        t.close();
        // Saved: the next open finds it whole, without being told the key.
        Table again;
        again.open(dir / "T.DBF", true, true);
        again.setIndex(dir / "T.NTX");
        EXPECT_EQ(namesInOrder(again), order) << c.what;
        EXPECT_EQ(otherFiles(dir.path(), {"T.DBF", "T.NTX"}), std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace dorvan
