// The fuzz targets' kept inputs, replayed on every test run: each must end
// within seconds, without a crash, and leave no file grown out of bounds.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "fuzz/table_harness.hpp"
#include "table_fixture.hpp"

namespace dorvan {
namespace {

namespace fs = std::filesystem;

TEST(FuzzReplay, KeptInputsRunCleanThroughReadersAndWriters) {
    const fs::path kept = fs::path(DORVAN_SOURCE_DIR) / "fuzz" / "regressions";
    size_t inputs = 0;
    for (const auto& e : fs::directory_iterator(kept)) {
        ++inputs;
        SCOPED_TRACE(e.path().filename().string());
        std::ifstream in(e.path(), std::ios::binary);
        const std::string bytes(std::istreambuf_iterator<char>(in), {});
        for (const char* pass : {"read", "write"}) {
            testing::TempDir dir;
            pid_t pid = fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                alarm(20);
                fuzzcase::unpack(dir.path(), reinterpret_cast<const uint8_t*>(bytes.data()),
                                 bytes.size());
                if (std::string(pass) == "read")
                    fuzzcase::readCase(dir.path());
                else
                    fuzzcase::writeCase(dir.path());
                // Nothing here grows past a few times its input.
                for (const auto& f : fs::directory_iterator(dir.path()))
                    if (f.is_regular_file() && f.file_size() > 16 * bytes.size() + (1 << 16))
                        _exit(3);
                _exit(0);
            }
            int status = 0;
            waitpid(pid, &status, 0);
            ASSERT_TRUE(WIFEXITED(status)) << pass << ": ended by signal " << WTERMSIG(status)
                                           << (WTERMSIG(status) == SIGALRM ? " (hung)" : "");
            EXPECT_EQ(WEXITSTATUS(status), 0) << pass << ": 3 means a file grew out of bounds";
        }
    }
    EXPECT_GT(inputs, 0u) << "the kept inputs are missing";
}

}  // namespace
}  // namespace dorvan
