#pragma once
// Writes the built tables: same sources, same bytes (the header's date is
// fixed), each file replaced whole.
#include <string>
#include <vector>

#include "help_source.hpp"
#include "runtime/tables/data_dir.hpp"

namespace dorvan {

// NAME.DBF and NAME.DBT in outDir.
void writeHelpTable(const std::string& outDir, const std::string& name,
                    const std::vector<HelpTopic>& topics);
// TECLAS.DBF and its index TECLAS.NTX in outDir.
void writeKeyTable(const std::string& outDir, const std::vector<KeyRow>& rows);

// Back from the tables (opened shared and read-only).
std::vector<HelpTopic> readHelpTable(const std::string& dbfPath);
std::vector<KeyRow> readKeyTable(const std::string& dbfPath);

}  // namespace dorvan
