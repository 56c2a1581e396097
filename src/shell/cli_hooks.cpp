// The command line's answers that live outside the shell: the course on
// standard output.
#include "shell/cli_hooks.hpp"

#include "help/course_cli.hpp"

namespace dorvan {

int courseTopic(const std::string& cName, const std::optional<std::string>& cTable, bool lColours) {
    return courseAnswer(CourseAsk::Topic, cName, cTable, lColours);
}

int courseSearch(const std::string& cText, const std::optional<std::string>& cTable) {
    return courseAnswer(CourseAsk::Search, cText, cTable);
}

int courseTitles(const std::optional<std::string>& cTable) {
    return courseAnswer(CourseAsk::Titles, "", cTable);
}

}  // namespace dorvan
