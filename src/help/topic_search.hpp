#pragma once
// Looking for a text in topic texts: smart case, the line of a hit, and the
// topics of a range that hold it.
#include <functional>
#include <string>
#include <string_view>

#include "runtime/tables/memo_scan.hpp"
#include "runtime/tables/table.hpp"
#include "runtime/tables/text_find.hpp"

namespace dorvan {

// A text without capitals matches without regard to case and accents ("ñ"
// still differs from "n"); with any capital it matches exactly.
TextFinder smartFinder(std::string_view cText);
// The number of the first line, from line nFromLine on, that holds the text
// in a text with hard line breaks, counted as the viewer splits it; when only
// a stretch over a line break holds it, the last line; 0 when nothing does.
int hitLine(std::string_view cText, const TextFinder& finder, int nFromLine = 1);
// Calls onTopic, in record order, for each record from nFirst to nLast of
// the table whose text (field nField, soft breaks made hard) holds the text,
// with that text; stops when onTopic returns true. pScan: a scan whose
// buffers are kept from one table to the next.
void findTopics(Table& t, int nField, uint32_t nFirst, uint32_t nLast, std::string_view cNeedle,
                const TextFinder& finder,
                const std::function<bool(uint32_t nRecord, const std::string& cText)>& onTopic,
                MemoScan* pScan = nullptr);

}  // namespace dorvan
