#pragma once
// The course from the command line, without a screen: one topic, the lines
// that hold a text, or the titles, written to standard output.
#include <optional>
#include <string>

namespace dorvan {

enum class CourseAsk { Topic, Search, Titles };

// "--tema NOMBRE", "--buscar TEXTO" or "--temas", each with an optional
// "--tabla TABLA", on the tables of the data folder. cText is in the
// locale's encoding. Returns the exit code: 0 done, 1 nothing found or a
// table failed.
// lColours: the topic's colour runs in the terminal's colours (--color).
// On a terminal, an answer longer than the screen goes through $PAGER.
int courseAnswer(CourseAsk eAsk, const std::string& cText, const std::optional<std::string>& cTable,
                 bool lColours = false);

}  // namespace dorvan
