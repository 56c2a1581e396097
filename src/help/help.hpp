#pragma once
// The help course: a subject's table, its topic index and the topic viewer,
// search, related topics and export.
#include <optional>
#include <string>
#include <vector>

#include "runtime/codepage/reference_name.hpp"

namespace dorvan {

// Shared during one visit to a subject.
struct HelpState {
    int NULTIMO = 0;
    std::string CFIND;
    int NFIND = 0;
    // Where the last search that found its text stopped, so that the same
    // text searched again there goes on after that hit.
    std::string cFound;
    int nFoundTopic = 0;
    int nFoundLine = 0;
    // The subject's table, and how many visits are open with this one.
    std::string cTable;
    size_t nDepth = 1;
    // The first line the viewer is to show when it next opens a topic, 0
    // for the top (Back puts a topic back as it was read).
    int nFirstLine = 0;
    // The next topic is reached by Back: it goes on no history.
    bool lBack = false;
    // A related entry that names a topic of another subject, chosen in the
    // list: the viewer opens it there.
    std::optional<CrossRef> jump;
};

// Where a visit starts when it does not start at the index: a topic, or the
// topic that cName names (a related entry of another subject).
struct HelpStart {
    int nTopic = 0;
    std::string cName;
    int nFind = 0;       // the line to highlight
    std::string cFind;   // the text found there, for F3 to search on
    int nFirstLine = 0;  // the first line to show
    bool lBack = false;
};

void HLPMANAGER(const std::string& cTable);
// A visit that starts at `start`, read over the one that asks for it.
void hlpVisit(const std::string& cTable, const std::optional<HelpStart>& start);
struct HelpPlace;
// What a viewer showing `from` returns to show a subject's topic or index
// as the history has it (reached by Back), or none to go on as it is: the
// topic itself in this subject; the visits in between ended when another
// subject open further out holds it; a visit of its own otherwise.
std::optional<int> hlpGoTo(HelpState& st, const HelpPlace& from, const HelpPlace& to);
// Reads `at` in cTable's subject, in a visit over this one that started at
// `from` (the index when its topic is 0); the viewer's answer afterwards,
// or none to go on where it was.
std::optional<int> hlpExcursion(HelpState& st, const HelpPlace& from, const std::string& cTable,
                                const HelpStart& at);
// Alt+F3 or F4: asks for a text, lists the lines of every subject that hold
// it and opens the one chosen in its own subject; answers as hlpExcursion.
std::optional<int> HLPCURSO(HelpState& st, const HelpPlace& from);
// F3 (lForward) and Shift+F3: the last text searched, without the window,
// from nFromLine of nTopic on (or back); the topic found with NFIND set, or
// nTopic after the alert. Without a text it opens the window as " Buscar ".
int HLPSIGUE(int nTopic, int nFromLine, bool lForward, HelpState& st);
std::vector<std::string> HLPINDICE();
void HLPMENU();
class TitleTypeAhead;
// pTyped: the index's type-ahead, when it has one.
int HLPACHOICE(int nMode, int nElement, int nRowPos, HelpState& st,
               TitleTypeAhead* pTyped = nullptr);
// A topic's text split into lines at each carriage return and line feed,
// with the percentage shown as it goes.
std::vector<std::string> hlpSplitLines(const std::string& cText);

int HLPSHOW(const std::vector<std::string>& aLines, int nTopic, HelpState& st);
void STRCOLOR(int nRow, int nCol, const std::string& cLine);
void STRMONO(int nRow, int nCol, const std::string& cLine);
// The colour specification of a run that starts with a caret and cCode.
std::string hlpRunColour(char cCode);

int HLPBUSCAR(int nTopic, HelpState& st);
// The search window: cText (30 characters) read in its field; "B U S C A N
// D O" then stays while the search runs. LASTKEY() tells an Esc.
void hlpReadText(const std::string& cTitle, std::string& cText);
int HLPADEMAS(int nTopic, HelpState& st);

// The key list of F1: a screen of the keys of every place, until a key.
void HLPTECLAS();
// The column (0 or 1) of the key list in which each place of the key table
// stands.
std::vector<int> hlpKeyListColumns();

void HLPTEXTO(const std::vector<std::string>& aLines);
void HLPPRINT(const std::vector<std::string>& aLines);
// A line without its colour codes, as the export writes it.
std::string hlpPlainLine(const std::string& cLine);
// A topic file's line: code page 850 with CR LF when dos, else UTF-8 with LF.
std::string hlpFileLine(const std::string& cLine, bool dos);
// Whether topic files are written as DOS wrote them: DORVAN_EXPORT=dos, or
// a locale that is not UTF-8.
bool hlpExportDos();
// The message line's text after a save: the file's full path, its start
// cut when the line is too short for it.
std::string hlpSavedMessage(const std::string& cPath);

}  // namespace dorvan
