#pragma once
// Where the course tables are found, and where the user's own key-code
// table lives when the installed one may not be written.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dorvan {

// What the search looks at. fromProcess() reads the environment, the
// current directory and the program's own location.
struct DataPlaces {
    std::optional<std::string> envDir;  // DORVAN_DATA
    std::string cwd;
    std::string installedDir;  // beside the program: <prefix>/share/dorvan
    std::string userDir;       // $XDG_DATA_HOME/dorvan, ~/.local/share/dorvan
    static DataPlaces fromProcess();
};

// The key-code table's index key.
inline constexpr const char* kKeyIndexExpr = "UPPER(TECLA)";

// The table whose presence marks a folder that holds the course.
inline constexpr std::string_view kCourseMarker = "HELPCLIP";

bool holdsCourseTables(const std::string& dir);
// The first place, in search order, that holds the course tables.
std::optional<std::string> findDataDir(const DataPlaces& p);
// The places findDataDir looks at, in order, for a message.
std::vector<std::string> searchedPlaces(const DataPlaces& p);

// The name to open cTable by: in the found folder, or the bare name (the
// current directory) when no folder holds the course.
std::string dataTablePath(std::string_view cTable);

// Whether the key-code table may be written where it stands: the folder and
// both files are writable, and the folder is not the installed one (which
// belongs to the system even for a user allowed to write it).
bool keyTableWritable(const std::string& dir, std::string_view cTable,
                      const std::string& installedDir);
// Copies table and index of cTable from dir into userDir, each file written
// beside its final name and renamed over it, the index first, so a table in
// userDir always has its index. Throws TableError.
void copyKeyTable(const std::string& dir, const std::string& userDir, std::string_view cTable);
// The name to open the key-code table by: where it stands when writable,
// else the user's copy, made on first use. Without a place for a user's
// copy (HOME and XDG_DATA_HOME unset), the table where it stands, with
// *viewOnly set: it is then opened read-only. Empty after a failure the
// user chose not to retry.
std::string keyTablePath(std::string_view cTable, bool* viewOnly = nullptr);

}  // namespace dorvan
