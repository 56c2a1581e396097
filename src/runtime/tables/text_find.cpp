#include "runtime/tables/text_find.hpp"

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace dorvan {

TextFinder::TextFinder(std::string_view cNeedle, const std::array<uint8_t, 256>* fold)
    : needle_(cNeedle), fold_(fold) {
    if (needle_.empty()) return;
    if (fold_)
        for (auto& c : needle_) c = static_cast<char>((*fold_)[static_cast<uint8_t>(c)]);
    auto variants = [&](size_t i) {
        std::vector<uint8_t> v;
        uint8_t want = static_cast<uint8_t>(needle_[i]);
        if (!fold_) return std::vector<uint8_t>{want};
        for (int b = 0; b < 256; ++b)
            if ((*fold_)[b] == want) v.push_back(static_cast<uint8_t>(b));
        return v;
    };
    // The filter looks at the two positions with the fewest forms, as far
    // apart as ties allow, so few places pass it.
    size_t best = 0, bestCount = 257;
    for (size_t i = 0; i < needle_.size(); ++i) {
        size_t c = variants(i).size();
        if (c < bestCount) best = i, bestCount = c;
    }
    size_t second = best, secondCount = 257, secondDist = 0;
    for (size_t i = 0; i < needle_.size(); ++i) {
        if (i == best) continue;
        size_t c = variants(i).size();
        size_t d = i > best ? i - best : best - i;
        if (c < secondCount || (c == secondCount && d > secondDist))
            second = i, secondCount = c, secondDist = d;
    }
    pos1_ = std::min(best, second);
    pos2_ = std::max(best, second);
    set1_ = variants(pos1_);
    set2_ = variants(pos2_);
}

bool TextFinder::matchesAt(const unsigned char* p) const {
    const size_t m = needle_.size();
    if (!fold_) return std::memcmp(p, needle_.data(), m) == 0;
    const auto& f = *fold_;
    for (size_t j = 0; j < m; ++j)
        if (f[p[j]] != static_cast<uint8_t>(needle_[j])) return false;
    return true;
}

size_t TextFinder::find(std::string_view hay, size_t from) const {
    if (from > hay.size()) return npos;
    size_t r = find(hay.data() + from, hay.size() - from);
    return r == npos ? npos : r + from;
}

#if defined(__x86_64__) || defined(__i386__)
namespace {

// One pass of the filter, 32 bytes a step, on processors that have AVX2.
__attribute__((target("avx2"))) size_t filterAvx2(const unsigned char* p, size_t last, size_t& i,
                                                 size_t pos1, size_t pos2,
                                                 const std::vector<uint8_t>& set1,
                                                 const std::vector<uint8_t>& set2,
                                                 const TextFinder& f) {
    __m256i v1[16], v2[16];
    const size_t n1 = set1.size(), n2 = set2.size();
    for (size_t k = 0; k < n1; ++k) v1[k] = _mm256_set1_epi8(static_cast<char>(set1[k]));
    for (size_t k = 0; k < n2; ++k) v2[k] = _mm256_set1_epi8(static_cast<char>(set2[k]));
    for (; i + 32 <= last + 1; i += 32) {
        __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i + pos1));
        __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i + pos2));
        __m256i e1 = _mm256_cmpeq_epi8(a, v1[0]);
        for (size_t k = 1; k < n1; ++k) e1 = _mm256_or_si256(e1, _mm256_cmpeq_epi8(a, v1[k]));
        __m256i e2 = _mm256_cmpeq_epi8(b, v2[0]);
        for (size_t k = 1; k < n2; ++k) e2 = _mm256_or_si256(e2, _mm256_cmpeq_epi8(b, v2[k]));
        auto mask = static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_and_si256(e1, e2)));
        while (mask) {
            unsigned bit = static_cast<unsigned>(__builtin_ctz(mask));
            if (f.matchesAt(p + i + bit)) return i + bit;
            mask &= mask - 1;
        }
    }
    return TextFinder::npos;
}

bool hasAvx2() {
    static const bool yes = __builtin_cpu_supports("avx2");
    return yes;
}

}  // namespace
#endif

size_t TextFinder::find(const char* data, size_t n) const {
    const size_t m = needle_.size();
    if (m == 0 || n < m) return npos;
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    if (m == 1 && set1_.size() == 1) {
        const void* hit = std::memchr(p, set1_[0], n);
        return hit ? static_cast<size_t>(static_cast<const unsigned char*>(hit) - p) : npos;
    }
    const size_t last = n - m;  // the last place a match may start
    size_t i = 0;
#if defined(__x86_64__) || defined(__i386__)
    if (set1_.size() <= 16 && set2_.size() <= 16 && hasAvx2()) {
        size_t r = filterAvx2(p, last, i, pos1_, pos2_, set1_, set2_, *this);
        if (r != npos) return r;
    }
#endif
#if defined(__SSE2__)
    if (set1_.size() <= 16 && set2_.size() <= 16) {
        __m128i v1[16], v2[16];
        for (size_t k = 0; k < set1_.size(); ++k) v1[k] = _mm_set1_epi8(static_cast<char>(set1_[k]));
        for (size_t k = 0; k < set2_.size(); ++k) v2[k] = _mm_set1_epi8(static_cast<char>(set2_[k]));
        const size_t n1 = set1_.size(), n2 = set2_.size();
        for (; i + 16 <= last + 1; i += 16) {
            __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + pos1_));
            __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + pos2_));
            __m128i e1 = _mm_cmpeq_epi8(a, v1[0]);
            for (size_t k = 1; k < n1; ++k) e1 = _mm_or_si128(e1, _mm_cmpeq_epi8(a, v1[k]));
            __m128i e2 = _mm_cmpeq_epi8(b, v2[0]);
            for (size_t k = 1; k < n2; ++k) e2 = _mm_or_si128(e2, _mm_cmpeq_epi8(b, v2[k]));
            unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(e1, e2)));
            while (mask) {
                unsigned bit = static_cast<unsigned>(__builtin_ctz(mask));
                if (matchesAt(p + i + bit)) return i + bit;
                mask &= mask - 1;
            }
        }
    }
#endif
    for (; i <= last; ++i)
        if (matchesAt(p + i)) return i;
    return npos;
}

}  // namespace dorvan
