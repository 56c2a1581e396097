// Reading a topic of another subject over the one on view, and coming back.
#include "help/help.hpp"
#include "help/history.hpp"
#include "runtime/console/console.hpp"
#include "runtime/console/console_guard.hpp"
#include "runtime/tables/data_dir.hpp"
#include "runtime/tables/tables.hpp"

namespace dorvan {

namespace {

// The viewer's answer that shows `to`, a place of its own subject, reached
// by Back.
int ownPlace(HelpState& st, const HelpPlace& to) {
    st.nFirstLine = to.nFirstLine;
    st.lBack = true;
    return to.nTopic;
}

}  // namespace

std::optional<int> hlpExcursion(HelpState& st, const HelpPlace& from, const std::string& cTable,
                                const HelpStart& at) {
    HelpModule& m = HelpModule::get();
    const uint64_t mark = m.mark();
    // The index is no place to come back to by Back: what was read before it is.
    const std::optional<HelpPlace> before = from.nTopic > 0 ? from : m.shown;
    m.shown = from;  // goes on the history when the other topic opens
    {
        ConsoleGuard keep(ConsoleGuard::COLOR | ConsoleGuard::CURSOR | ConsoleGuard::POSITION);
        hlpVisit(cTable, at);
    }
    // This subject's table again, standing on the topic on view.
    DBUSEAREA(dataTablePath(st.cTable), true, true);
    if (from.nTopic > 0) DBGOTO(from.nTopic);
    if (m.pendingBack) {
        if (from.nTopic == 0 || m.pendingBack->nDepth != st.nDepth) return -1;
        HelpPlace to = *m.pendingBack;
        m.pendingBack.reset();
        m.shown = before;
        return ownPlace(st, to);
    }
    // Left with Esc: back where the reader was, as if that was never read.
    m.dropSince(mark);
    m.shown = before;
    return std::nullopt;
}

std::optional<int> hlpGoTo(HelpState& st, const HelpPlace& from, const HelpPlace& to) {
    HelpModule& m = HelpModule::get();
    if (to.nDepth == st.nDepth && to.cTable == st.cTable) return ownPlace(st, to);
    if (to.nDepth < st.nDepth && m.isOpen(to)) {
        m.pendingBack = to;
        return -1;
    }
    HelpStart at;
    at.nTopic = to.nTopic;
    at.nFirstLine = to.nFirstLine;
    at.lBack = true;
    std::optional<int> answer = hlpExcursion(st, from, to.cTable, at);
    return answer;
}

}  // namespace dorvan
