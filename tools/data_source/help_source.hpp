#pragma once
// The text sources of the course data (see data/README.md): help tables as
// lists of @topic blocks, the key-code table as tab-separated lines.
#include <string>
#include <vector>

namespace dorvan {

// "file:line: reason" messages, in the order found.
struct Diagnostics {
    std::vector<std::string> errors;
    void add(const std::string& file, int line, const std::string& reason);
    bool ok() const { return errors.empty(); }
};

// One topic, already in code page 850 with CR LF line ends.
struct HelpTopic {
    std::string titulo;
    std::string texto;
    std::string ademas;
    std::string file;
    int line = 0;  // of its @topic line
};

struct HelpSource {
    std::string name;                // the table's name, e.g. HELPCLIP
    std::vector<std::string> files;  // in reading order
    std::vector<HelpTopic> topics;
};

// Help sources under DIR/help: NAME.txt, or NAME/*.txt in name order.
std::vector<HelpSource> findHelpSources(const std::string& dataDir);
// Reads and checks one source; problems go to diag.
void readHelpSource(HelpSource& src, Diagnostics& diag);
// Parses the text of one file, appending its topics.
void parseHelpText(const std::string& utf8, const std::string& file, HelpSource& src,
                   Diagnostics& diag);
// The checks across topics: duplicate titles and related titles.
void checkHelpTopics(const HelpSource& src, Diagnostics& diag);
// Entries "TABLA:nombre" naming a topic of another subject (or of their
// own), checked once every source is read.
void checkCrossSubjectSee(const std::vector<HelpSource>& all, Diagnostics& diag);
// A help table back in the source format, UTF-8.
std::string writeHelpSource(const std::vector<HelpTopic>& topics, const std::string& name);

struct KeyRow {
    std::string tecla, define;  // code page 850
    int codigo = 0;
    int line = 0;
};
constexpr int kTeclaWidth = 20;
constexpr int kDefineWidth = 16;
constexpr int kCodigoWidth = 4;
std::vector<KeyRow> readKeySource(const std::string& path, Diagnostics& diag);
std::string writeKeySource(const std::vector<KeyRow>& rows);

// Visible columns of a text line: a caret and the character after it are
// markup and take no column.
int visibleColumns(const std::string& cp850Line);
// Trimmed and upper-cased, as the viewer compares titles.
std::string titleKey(const std::string& cp850);

}  // namespace dorvan
