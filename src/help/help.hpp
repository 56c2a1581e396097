#pragma once
// The help course: a subject's table, its topic index and the topic viewer,
// search, related topics and export.
#include <string>
#include <vector>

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
};

void HLPMANAGER(const std::string& cTable);
std::vector<std::string> HLPINDICE();
void HLPMENU();
class TitleTypeAhead;
// pTyped: the index's type-ahead, when it has one.
int HLPACHOICE(int nMode, int nElement, int nRowPos, const HelpState& st,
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
int HLPADEMAS(int nTopic, const HelpState& st);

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
