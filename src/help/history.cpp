#include "help/history.hpp"

namespace dorvan {

HelpModule& HelpModule::get() {
    static HelpModule m;
    return m;
}

void HelpModule::reset() {
    *this = HelpModule();
}

void HelpModule::arrive(const HelpPlace& at, bool lBack) {
    if (!lBack && shown && !shown->same(at)) {
        history_.push_back({*shown, nextId_++});
        if (history_.size() > kHistorySteps) history_.pop_front();
    }
    shown = at;
}

std::optional<HelpPlace> HelpModule::back() {
    if (history_.empty()) return std::nullopt;
    HelpPlace p = history_.back().place;
    history_.pop_back();
    return p;
}

void HelpModule::dropSince(uint64_t nMark) {
    while (!history_.empty() && history_.back().id >= nMark) history_.pop_back();
}

bool HelpModule::isOpen(const HelpPlace& p) const {
    return p.nDepth >= 1 && p.nDepth <= open.size() && open[p.nDepth - 1] == p.cTable;
}

}  // namespace dorvan
