// What the browse reads: the records a screen shows, each once, so a page
// costs the same bytes at any size of table; and the rows stay right.
#include <algorithm>

#include "../support/case_name.hpp"
#include "browser_fixture.hpp"

namespace dorvan {
namespace {

class Reading : public testing::BrowserTest, public ::testing::WithParamInterface<int> {
protected:
    // Keys stored out of their order: the index walks the file at random.
    void makeScrambled(int n) {
        std::vector<std::string> keys;
        for (int j = 0; j < n; ++j) {
            std::string k = std::to_string((j * 37) % n);
            keys.push_back("K" + std::string(6 - k.size(), '0') + k);
        }
        makeTable(keys, true);
        order = inOrder();
        DBGOTOP();
    }
    uint64_t bytesRead() const { return WorkArea::get().table.recordBytesRead(); }
    std::vector<std::string> order;
};

TEST_P(Reading, EachPageReadsItsRecordsOnceWhateverTheSize) {
    const int n = GetParam();
    makeScrambled(n);
    const size_t recordLen = 1 + 20 + 16 + 4;
    struct Seen {
        std::vector<std::string> rows;
        uint64_t bytes;
    };
    std::vector<Seen> seen;
    auto note = [&](const Frame& f) {
        Seen s{{}, bytesRead()};
        for (int k = 1; k <= 12; ++k) s.rows.push_back(keyOn(*f.screen, k));
        seen.push_back(s);
    };
    // Page 1; PgDn twice; PgUp back (already read); Down at the bottom row
    // scrolls by one record.
    hd->check(note).key(K_PGDN).check(note).key(K_PGDN).check(note).key(K_PGUP).check(note);
    hd->key(K_CTRL_PGUP).check(note);
    for (int i = 0; i < 12; ++i) hd->key(K_DOWN);
    hd->check(note);
    browse(false);
    ASSERT_EQ(seen.size(), 6u);
    const int firstRows[6] = {0, 12, 24, 12, 0, 1};
    for (size_t i = 0; i < seen.size(); ++i)
        for (int k = 0; k < 12; ++k)
            EXPECT_EQ(seen[i].rows[static_cast<size_t>(k)],
                      order[static_cast<size_t>(firstRows[i] + k)])
                << "view " << i << " row " << k + 1;
    // Each new page reads its twelve records, once; pages seen before read nothing.
    EXPECT_EQ(seen[1].bytes - seen[0].bytes, 12 * recordLen);
    EXPECT_EQ(seen[2].bytes - seen[1].bytes, 12 * recordLen);
    EXPECT_EQ(seen[3].bytes - seen[2].bytes, 0u);
    EXPECT_EQ(seen[4].bytes - seen[3].bytes, 0u);
    EXPECT_EQ(seen[5].bytes - seen[4].bytes, 0u);
}

INSTANTIATE_TEST_SUITE_P(Sizes, Reading, ::testing::Values(100, 5000),
                         [](const auto& i) { return std::to_string(i.param) + "Records"; });

TEST_F(Reading, AScanInFileOrderReadsEveryRecordAboutOnce) {
    std::vector<std::string> keys;
    for (int j = 0; j < 3000; ++j) keys.push_back("K" + std::to_string(100000 + j));
    makeTable(keys, false);
    const uint64_t before = bytesRead();
    std::vector<std::string> names = inOrder();
    ASSERT_EQ(names.size(), 3000u);
    EXPECT_EQ(names[2999], "K102999");
    // Every record after the first (read on opening) once, and not much
    // more: the window ahead stops at the file's end.
    const uint64_t read = bytesRead() - before;
    EXPECT_GE(read, 2999u * 41);
    EXPECT_LE(read, 3000u * 41 * 2 + (1 << 16));
}

TEST_F(Reading, AWriteIsSeenByTheNextRead) {
    makeScrambled(50);
    DBGOTO(7);
    const std::string was = RTRIM(FIELDTEXT("TECLA"));
    DBGOTO(8);
    DBGOTO(7);
    FIELDPUT("DEFINE", "K_NUEVA");
    DBGOTO(8);
    DBGOTO(7);
    EXPECT_EQ(RTRIM(FIELDTEXT("DEFINE")), "K_NUEVA");
    EXPECT_EQ(RTRIM(FIELDTEXT("TECLA")), was);
}

}  // namespace
}  // namespace dorvan
