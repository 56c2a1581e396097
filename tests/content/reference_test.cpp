// The course sources as a reader finds them in the index: the reference
// tables name each item once, in order, and every lesson is complete.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "runtime/console/strings.hpp"

namespace dorvan {
namespace {

namespace fs = std::filesystem;

// One topic of a source as written: title, related titles, text lines.
struct SourceTopic {
    std::string title;
    std::vector<std::string> see;
    std::vector<std::string> lines;
};

std::vector<fs::path> sourceFiles(const std::string& table) {
    fs::path base = fs::path(DORVAN_SOURCE_DIR) / "data" / "help";
    std::vector<fs::path> files;
    if (fs::is_directory(base / table)) {
        for (const auto& e : fs::directory_iterator(base / table))
            if (e.path().extension() == ".txt") files.push_back(e.path());
        std::sort(files.begin(), files.end());
    } else {
        files.push_back(base / (table + ".txt"));
    }
    return files;
}

std::vector<SourceTopic> topics(const std::string& table) {
    std::vector<SourceTopic> out;
    for (const auto& f : sourceFiles(table)) {
        std::ifstream in(f);
        std::string line;
        bool started = false;
        while (std::getline(in, line)) {
            if (line.rfind("@topic ", 0) == 0) {
                out.push_back({ALLTRIM(line.substr(7)), {}, {}});
                started = true;
            } else if (!started) {
                continue;
            } else if (line.rfind("@see ", 0) == 0 && out.back().lines.empty() &&
                       out.back().see.empty()) {
                std::stringstream parts(line.substr(5));
                std::string part;
                while (std::getline(parts, part, ',')) out.back().see.push_back(ALLTRIM(part));
            } else {
                if (line.rfind("@@", 0) == 0) line.erase(0, 1);
                out.back().lines.push_back(line);
            }
        }
    }
    return out;
}

// Titles of a table's source, in record order.
std::vector<std::string> titles(const std::string& table) {
    std::vector<std::string> out;
    for (const auto& t : topics(table)) out.push_back(t.title);
    return out;
}

// The words a reader sees as prose: runs of code, syntax and names
// (^3, ^4, ^8) and <placeholders> are the language's own spelling.
std::string prose(const std::string& line) {
    std::string out;
    for (size_t i = 0; i < line.size();) {
        if (line[i] == '^' && i + 1 < line.size() && std::strchr("348", line[i + 1]) &&
            line[i + 1] != '\0') {
            size_t end = line.find("^Z", i + 2);
            i = end == std::string::npos ? line.size() : end + 2;
            out += ' ';
        } else if (line[i] == '^' && i + 1 < line.size()) {
            i += 2;
            out += ' ';
        } else if (line[i] == '<') {
            size_t end = line.find('>', i);
            if (end == std::string::npos) end = line.size() - 1;
            i = end + 1;
            out += ' ';
        } else {
            out += line[i++];
        }
    }
    return out;
}

// Runs of blanks made one, as a reader sees a paragraph.
std::string oneSpaced(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != ' ' || (!out.empty() && out.back() != ' ')) out += c;
    return out;
}

bool wordChar(unsigned char c) {
    return std::isalnum(c) || c == '_' || c >= 0x80;
}

// Where `word` stands in `text` as a whole word, not as a message name.
bool hasWord(const std::string& text, const std::string& word) {
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        bool startOk = at == 0 || (!wordChar(text[at - 1]) && text[at - 1] != ':');
        size_t end = at + word.size();
        bool endOk = end >= text.size() || (!wordChar(text[end]) && text[end] != '(');
        if (startOk && endOk) return true;
    }
    return false;
}

struct GlossaryEntry {
    std::string term;
    std::vector<std::string> rejected;
};

// The glossary table of data/README.md.
std::vector<GlossaryEntry> glossary() {
    std::ifstream in(fs::path(DORVAN_SOURCE_DIR) / "data" / "README.md");
    std::string line;
    bool inside = false;
    std::vector<GlossaryEntry> out;
    while (std::getline(in, line)) {
        if (line.rfind("## ", 0) == 0) inside = line == "## Glossary";
        if (!inside || line.rfind("| ", 0) != 0) continue;
        size_t bar = line.find(" | ", 2);
        if (bar == std::string::npos) continue;
        std::string term = ALLTRIM(line.substr(2, bar - 2));
        std::string rest = line.substr(bar + 3);
        if (!rest.empty() && rest.back() == '|') rest.pop_back();
        if (term == "Term") continue;
        GlossaryEntry e{term, {}};
        std::stringstream parts(rest);
        std::string part;
        while (std::getline(parts, part, ','))
            if (!ALLTRIM(part).empty()) e.rejected.push_back(ALLTRIM(part));
        out.push_back(e);
    }
    return out;
}

// A variant in small letters also counts capitalised or in capitals;
// one with a capital is a key name and counts as written.
std::vector<std::string> spellings(const std::string& v) {
    std::vector<std::string> out{v};
    if (std::islower(static_cast<unsigned char>(v[0]))) {
        std::string cap = v;
        cap[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(cap[0])));
        out.push_back(cap);
        out.push_back(UPPER(v));
    }
    return out;
}

TEST(Reference, EveryFunctionOnceAndInAlphabeticalOrder) {
    std::vector<std::string> t = titles("FUNCIONS");
    ASSERT_GT(t.size(), 200u);
    std::regex head(R"(^([A-Z_][A-Z0-9_]*)\(\) \S.*$)");
    std::regex anyCall(R"([A-Z_][A-Z0-9_]*\(\))");
    std::vector<std::string> names;
    for (size_t i = 1; i < t.size(); ++i) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(t[i], m, head)) << "not a function title: " << t[i];
        auto calls = std::distance(std::sregex_iterator(t[i].begin(), t[i].end(), anyCall),
                                   std::sregex_iterator());
        EXPECT_EQ(calls, 1) << "names more than one function: " << t[i];
        names.push_back(m[1]);
    }
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    for (size_t i = 1; i < names.size(); ++i)
        EXPECT_LT(names[i - 1], names[i]) << "out of order or twice";
    for (const char* must : {"AADD", "DBUSEAREA", "FOPEN", "TBROWSENEW", "TBCOLUMNNEW", "TBROWSEDB",
                             "GETNEW", "ERRORNEW", "ERRORBLOCK", "BREAK", "MEMOEDIT", "ISPRINTER"})
        EXPECT_TRUE(std::binary_search(names.begin(), names.end(), must)) << must;
}

struct Section {
    const char* name;
    bool required;
};

// The sections each reference promises in its first topic, in order.
const std::map<std::string, std::vector<Section>>& promisedSections() {
    static const std::map<std::string, std::vector<Section>> s = {
        {"FUNCIONS",
         {{"Sintaxis", true},
          {"Argumentos", true},
          {"Devuelve", true},
          {"Descripción", true},
          {"Notas", true},
          {"Ejemplo", true},
          {"Fichero de cabecera", false}}},
        {"COMANDOS",
         {{"Sintaxis", true},
          {"Argumentos", true},
          {"Descripción", true},
          {"Notas", false},
          {"Ejemplo", true},
          {"Véase también", true},
          {"Fichero de cabecera", false}}}};
    return s;
}

TEST(Reference, EveryTopicHasItsSectionsInOrder) {
    for (const auto& [table, sections] : promisedSections()) {
        auto all = topics(table);
        ASSERT_GT(all.size(), 100u) << table;
        std::string intro;
        for (const auto& l : all[0].lines) intro += l + "\n";
        for (const auto& sec : sections)
            EXPECT_NE(intro.find(sec.name), std::string::npos)
                << table << ": the first topic does not explain \"" << sec.name << "\"";
        for (size_t i = 1; i < all.size(); ++i) {
            const auto& t = all[i];
            std::vector<size_t> found;  // index into sections, in text order
            std::map<size_t, size_t> bodyLines, codeLines;
            for (const auto& l : t.lines) {
                bool heading = false;
                for (size_t k = 0; k < sections.size(); ++k)
                    if (l == std::string("^9 ") + sections[k].name + " ^Z") {
                        found.push_back(k);
                        heading = true;
                    }
                if (heading || found.empty() || ALLTRIM(l).empty()) continue;
                ++bodyLines[found.back()];
                if (l.rfind("^4", 0) == 0) ++codeLines[found.back()];
            }
            EXPECT_TRUE(std::is_sorted(found.begin(), found.end()) &&
                        std::adjacent_find(found.begin(), found.end()) == found.end())
                << table << " / " << t.title << ": sections out of order or twice";
            for (size_t k = 0; k < sections.size(); ++k) {
                bool has = std::find(found.begin(), found.end(), k) != found.end();
                if (sections[k].required) {
                    EXPECT_TRUE(has)
                        << table << " / " << t.title << ": no section " << sections[k].name;
                }
                if (has) {
                    EXPECT_GT(bodyLines[k], 0u)
                        << table << " / " << t.title << ": empty section " << sections[k].name;
                }
            }
            size_t example = 0;
            while (example < sections.size() && std::string(sections[example].name) != "Ejemplo")
                ++example;
            EXPECT_GT(codeLines[example], 0u)
                << table << " / " << t.title << ": an example without code";
        }
    }
}

TEST(Reference, EveryCommandOnceAndInAlphabeticalOrder) {
    std::vector<std::string> t = titles("COMANDOS");
    ASSERT_GT(t.size(), 100u);
    std::vector<std::string> keys;
    for (size_t i = 1; i < t.size(); ++i) keys.push_back(UPPER(t[i]));
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), keys.size());
    for (size_t i = 1; i < keys.size(); ++i)
        EXPECT_LT(keys[i - 1], keys[i]) << "out of order or twice";
    for (const char* must : {"#DEFINE", "#INCLUDE", "#COMMAND", "@...SAY", "@...GET", "SET CENTURY",
                             "DO WHILE", "DO CASE", "FOR...NEXT", "BEGIN SEQUENCE", "USE", "INDEX",
                             "LOCAL", "STATIC", "FUNCTION", "PROCEDURE", "RETURN", "SET EXCLUSIVE"})
        EXPECT_TRUE(std::find(keys.begin(), keys.end(), must) != keys.end()) << must;
}

TEST(Lessons, EachLessonHasItsTopics) {
    const std::map<std::string, size_t> least = {
        {"HELPCLIP", 70}, {"OOPS", 12},     {"GET", 12},     {"ERROR", 25},
        {"TBROWSE", 20},  {"REDLOCAL", 12}, {"FIVEWIN", 25}, {"DORVAN", 10}};
    for (const auto& [table, n] : least) EXPECT_GE(titles(table).size(), n) << table;
}

// Exercise topics are "Ejercicios de la lección" or "Ejercicios: <tema>";
// each is followed by one solution topic per exercise, linked both ways.
bool isExercises(const std::string& title) {
    return title == "Ejercicios de la lección" || title.rfind("Ejercicios: ", 0) == 0;
}

// What is wrong with the exercises of one subject. `spaced`: the subject has
// no chapters, so exercises come after every group of lessons: the first
// within the first 20 topics, each within 15 topics of the one before.
std::vector<std::string> exerciseProblems(const std::vector<SourceTopic>& all, bool spaced) {
    const std::regex exerciseHead(R"(^\^9 Ejercicio (\d+)\b.*\^Z$)");
    const std::regex solutionTitle(R"(^Solución (\d+): \S.*$)");
    std::vector<std::string> out;
    std::vector<size_t> at;  // 1-based positions of the exercise topics
    int next = 1;
    bool lastInBlock = false;
    for (size_t i = 0; i < all.size(); ++i) {
        const SourceTopic& ex = all[i];
        std::smatch m;
        if (std::regex_match(ex.title, m, solutionTitle)) {
            out.push_back("\"" + ex.title + "\" does not follow its exercises");
            continue;
        }
        lastInBlock = false;
        if (!isExercises(ex.title)) continue;
        at.push_back(i + 1);
        std::vector<int> numbers;
        for (const auto& l : ex.lines)
            if (std::regex_match(l, m, exerciseHead)) numbers.push_back(std::stoi(m[1]));
        if (numbers.empty()) out.push_back("\"" + ex.title + "\" holds no exercise");
        for (int n : numbers)
            if (n != next++) out.push_back("\"" + ex.title + "\": exercises out of sequence");
        std::set<int> solved;
        size_t j = i + 1;
        for (; j < all.size() && std::regex_match(all[j].title, m, solutionTitle); ++j) {
            const SourceTopic& s = all[j];
            int n = std::stoi(m[1]);
            if (std::find(numbers.begin(), numbers.end(), n) == numbers.end())
                out.push_back("\"" + s.title + "\" solves no exercise of \"" + ex.title + "\"");
            solved.insert(n);
            if (std::find(ex.see.begin(), ex.see.end(), s.title) == ex.see.end())
                out.push_back("\"" + ex.title + "\" does not link \"" + s.title + "\"");
            if (s.see.empty() || s.see.front() != ex.title)
                out.push_back("\"" + s.title + "\" does not link back to its exercises first");
            if (std::none_of(s.lines.begin(), s.lines.end(),
                             [](const std::string& l) { return !ALLTRIM(l).empty(); }))
                out.push_back("\"" + s.title + "\" is empty");
        }
        for (int n : numbers)
            if (!solved.count(n))
                out.push_back("exercise " + std::to_string(n) + " has no solution topic");
        lastInBlock = true;
        i = j - 1;
    }
    if (at.empty())
        out.push_back("no exercises");
    else if (!lastInBlock)
        out.push_back("the subject does not end with exercises and their solutions");
    if (next - 1 < 3) out.push_back("fewer than three exercises");
    if (spaced && !at.empty()) {
        if (at.front() > 20) out.push_back("the first exercises come after topic 20");
        for (size_t k = 1; k < at.size(); ++k)
            if (at[k] - at[k - 1] > 15)
                out.push_back("\"" + all[at[k] - 1].title +
                              "\" comes more than 15 topics after \"" + all[at[k - 1] - 1].title +
                              "\"");
    }
    return out;
}

TEST(Lessons, ExercisesFollowTheirLessonsWithTheirSolutions) {
    for (const char* lesson :
         {"HELPCLIP", "OOPS", "GET", "TBROWSE", "REDLOCAL", "ERROR", "FIVEWIN"}) {
        for (const auto& p : exerciseProblems(topics(lesson), std::string(lesson) == "HELPCLIP"))
            ADD_FAILURE() << lesson << ": " << p;
    }
}

// The check itself, on small subjects written here.
TEST(Lessons, TheExerciseCheckFindsWhatIsWrong) {
    auto lesson = [](const std::string& t) { return SourceTopic{t, {}, {"texto"}}; };
    auto exercises = [](const std::string& t, std::vector<int> ns, std::vector<std::string> see) {
        SourceTopic e{t, see, {}};
        for (int n : ns) e.lines.push_back("^9 Ejercicio " + std::to_string(n) + ": algo ^Z");
        return e;
    };
    auto solution = [](int n, const std::string& back) {
        return SourceTopic{"Solución " + std::to_string(n) + ": algo", {back}, {"codigo"}};
    };
    const std::string a = "Ejercicios: uno", b = "Ejercicios: dos";
    std::vector<SourceTopic> good{
        lesson("L1"),   exercises(a, {1, 2}, {"Solución 1: algo", "Solución 2: algo"}),
        solution(1, a), solution(2, a),
        lesson("L2"),   exercises(b, {3}, {"Solución 3: algo"}),
        solution(3, b)};
    EXPECT_TRUE(exerciseProblems(good, true).empty());

    auto broken = [&](auto change) {
        auto t = good;
        change(t);
        return !exerciseProblems(t, true).empty();
    };
    EXPECT_TRUE(broken([](auto& t) { t.pop_back(); }));  // no solution 3
    EXPECT_TRUE(broken([](auto& t) {
        t.push_back(SourceTopic{"L3", {}, {"x"}});
    }));                                                        // not at the end
    EXPECT_TRUE(broken([&](auto& t) { t[2].see = {b}; }));      // links elsewhere
    EXPECT_TRUE(broken([](auto& t) { t[1].see.pop_back(); }));  // unlinked
    EXPECT_TRUE(
        broken([&](auto& t) { t[5] = exercises(b, {4}, {"Solución 3: algo"}); }));  // numbering
    EXPECT_TRUE(broken([&](auto& t) { std::swap(t[3], t[4]); }));  // solution astray
    std::vector<SourceTopic> late(20, lesson("L"));
    for (size_t i = 0; i < late.size(); ++i) late[i].title = "L" + std::to_string(i);
    late.insert(late.begin() + 5, good.begin() + 1, good.begin() + 4);
    late.insert(late.end(), good.begin() + 5, good.end());
    EXPECT_TRUE(exerciseProblems(late, false).empty());
    EXPECT_FALSE(exerciseProblems(late, true).empty());  // 18 topics apart
    late.erase(late.begin() + 8, late.begin() + 11);     // 15 apart
    EXPECT_TRUE(exerciseProblems(late, true).empty());
    std::vector<SourceTopic> first(20, lesson("L"));
    for (size_t i = 0; i < first.size(); ++i) first[i].title = "M" + std::to_string(i);
    first.insert(first.end(), good.begin() + 1, good.end());
    EXPECT_FALSE(exerciseProblems(first, true).empty());  // first exercises at topic 21
}

TEST(Terminology, NoRejectedVariantInTheCourse) {
    auto terms = glossary();
    ASSERT_GE(terms.size(), 10u) << "glossary table missing from data/README.md";
    for (const char* table : {"HELPCLIP", "OOPS", "GET", "ERROR", "TBROWSE", "REDLOCAL", "FIVEWIN",
                              "COMANDOS", "FUNCIONS", "DORVAN"}) {
        for (const auto& t : topics(table)) {
            std::vector<std::string> texts{prose(t.title)};
            for (const auto& s : t.see) texts.push_back(prose(s));
            for (const auto& l : t.lines) texts.push_back(prose(l));
            // A phrase may be broken across two lines of the text.
            std::string joined;
            for (const auto& l : t.lines) joined += prose(l) + ' ';
            texts.push_back(oneSpaced(joined));
            for (const auto& e : terms)
                for (const auto& v : e.rejected)
                    for (const auto& sp : spellings(v))
                        for (const auto& x : texts)
                            EXPECT_FALSE(hasWord(x, sp))
                                << table << " / " << t.title << ": \"" << sp << "\" (write \""
                                << e.term << "\") in: " << x;
        }
    }
}

TEST(Terminology, TheCheckSeesProseOnly) {
    EXPECT_TRUE(hasWord(prose("el buffer del teclado"), "buffer"));
    EXPECT_FALSE(hasWord(prose("la variable ^3buffer^Z"), "buffer"));
    EXPECT_FALSE(hasWord(prose("oGet:buffer y <cBuffer>"), "buffer"));
    EXPECT_TRUE(hasWord(prose("^5 CUIDADO: pulse Enter ^Z"), "Enter"));
    EXPECT_FALSE(hasWord(prose("envíe end() al objeto"), "End"));
    EXPECT_FALSE(hasWord(prose("el fichero es un buffered"), "buffer"));
}

}  // namespace
}  // namespace dorvan
