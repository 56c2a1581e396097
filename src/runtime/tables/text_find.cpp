#include "runtime/tables/text_find.hpp"

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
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
    // A byte and the one that differs from it in bit 5 only (a letter and
    // its capital) make one test: (b | 0x20) == (x | 0x20).
    auto tests = [](const std::vector<uint8_t>& v) {
        std::vector<Test> t;
        std::array<bool, 256> in{}, used{};
        for (uint8_t b : v) in[b] = true;
        for (uint8_t b : v) {
            if (used[b]) continue;
            uint8_t other = b ^ 0x20;
            if (in[other] && !used[other]) {
                t.push_back({0x20, static_cast<uint8_t>(b | 0x20)});
                used[other] = true;
            } else {
                t.push_back({0, b});
            }
            used[b] = true;
        }
        return t;
    };
    set1_ = tests(variants(pos1_));
    set2_ = tests(variants(pos2_));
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

__attribute__((target("avx2"))) inline __m256i loadAvx2(const unsigned char* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// Where a vector of bytes passes one position's tests.
__attribute__((target("avx2"))) inline __m256i passAvx2(__m256i a, const __m256i* orBits,
                                                        const __m256i* values, size_t n) {
    __m256i e = _mm256_cmpeq_epi8(_mm256_or_si256(a, orBits[0]), values[0]);
    for (size_t k = 1; k < n; ++k)
        e = _mm256_or_si256(e, _mm256_cmpeq_epi8(_mm256_or_si256(a, orBits[k]), values[k]));
    return e;
}

// The filter on processors that have AVX2: 64 bytes a step when each
// position has one test (an exact text, or a letter in either case), else 32.
__attribute__((target("avx2"))) size_t filterAvx2(const unsigned char* p, size_t last, size_t& i,
                                                  size_t pos1, size_t pos2,
                                                  const std::vector<TextFinder::Test>& set1,
                                                  const std::vector<TextFinder::Test>& set2,
                                                  const TextFinder& f) {
    const size_t n1 = set1.size(), n2 = set2.size();
    __m256i o1[16], v1[16], o2[16], v2[16];
    for (size_t k = 0; k < n1; ++k) {
        o1[k] = _mm256_set1_epi8(static_cast<char>(set1[k].orBits));
        v1[k] = _mm256_set1_epi8(static_cast<char>(set1[k].value));
    }
    for (size_t k = 0; k < n2; ++k) {
        o2[k] = _mm256_set1_epi8(static_cast<char>(set2[k].orBits));
        v2[k] = _mm256_set1_epi8(static_cast<char>(set2[k].value));
    }
    auto settle = [&](uint64_t mask, size_t at) -> size_t {
        while (mask) {
            unsigned bit = static_cast<unsigned>(__builtin_ctzll(mask));
            if (f.matchesAt(p + at + bit)) return at + bit;
            mask &= mask - 1;
        }
        return TextFinder::npos;
    };
    if (n1 == 1 && n2 == 1) {
        const __m256i a1 = o1[0], b1 = v1[0], a2 = o2[0], b2 = v2[0];
        for (; i + 64 <= last + 1; i += 64) {
            __m256i m0 = _mm256_and_si256(
                _mm256_cmpeq_epi8(_mm256_or_si256(loadAvx2(p + i + pos1), a1), b1),
                _mm256_cmpeq_epi8(_mm256_or_si256(loadAvx2(p + i + pos2), a2), b2));
            __m256i m1 = _mm256_and_si256(
                _mm256_cmpeq_epi8(_mm256_or_si256(loadAvx2(p + i + 32 + pos1), a1), b1),
                _mm256_cmpeq_epi8(_mm256_or_si256(loadAvx2(p + i + 32 + pos2), a2), b2));
            __m256i any = _mm256_or_si256(m0, m1);
            if (_mm256_testz_si256(any, any)) continue;
            uint64_t mask =
                static_cast<uint32_t>(_mm256_movemask_epi8(m0)) |
                (static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(m1))) << 32);
            size_t r = settle(mask, i);
            if (r != TextFinder::npos) return r;
        }
    }
    for (; i + 32 <= last + 1; i += 32) {
        __m256i e = _mm256_and_si256(passAvx2(loadAvx2(p + i + pos1), o1, v1, n1),
                                     passAvx2(loadAvx2(p + i + pos2), o2, v2, n2));
        auto mask = static_cast<uint32_t>(_mm256_movemask_epi8(e));
        if (mask) {
            size_t r = settle(mask, i);
            if (r != TextFinder::npos) return r;
        }
    }
    return TextFinder::npos;
}

// Asked once, when a search first runs: the processor has AVX2 and the
// system saves its registers.
bool hasAvx2() {
    static const bool yes = [] {
        unsigned a = 0, b = 0, c = 0, d = 0;
        if (!__get_cpuid(1, &a, &b, &c, &d)) return false;
        if (!(c & (1u << 27)) || !(c & (1u << 28))) return false;  // OSXSAVE, AVX
        unsigned lo = 0, hi = 0;
        __asm__("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
        if ((lo & 6) != 6) return false;  // the system keeps the vector registers
        if (!__get_cpuid_count(7, 0, &a, &b, &c, &d)) return false;
        return (b & (1u << 5)) != 0;
    }();
    return yes;
}

}  // namespace
#endif

size_t TextFinder::find(const char* data, size_t n) const {
    const size_t m = needle_.size();
    if (m == 0 || n < m) return npos;
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    if (m == 1 && set1_.size() == 1 && set1_[0].orBits == 0) {
        const void* hit = std::memchr(p, set1_[0].value, n);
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
        __m128i o1[16], v1[16], o2[16], v2[16];
        const size_t n1 = set1_.size(), n2 = set2_.size();
        for (size_t k = 0; k < n1; ++k) {
            o1[k] = _mm_set1_epi8(static_cast<char>(set1_[k].orBits));
            v1[k] = _mm_set1_epi8(static_cast<char>(set1_[k].value));
        }
        for (size_t k = 0; k < n2; ++k) {
            o2[k] = _mm_set1_epi8(static_cast<char>(set2_[k].orBits));
            v2[k] = _mm_set1_epi8(static_cast<char>(set2_[k].value));
        }
        auto pass = [](__m128i a, const __m128i* o, const __m128i* v, size_t n) {
            __m128i e = _mm_cmpeq_epi8(_mm_or_si128(a, o[0]), v[0]);
            for (size_t k = 1; k < n; ++k)
                e = _mm_or_si128(e, _mm_cmpeq_epi8(_mm_or_si128(a, o[k]), v[k]));
            return e;
        };
        for (; i + 16 <= last + 1; i += 16) {
            __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + pos1_));
            __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + pos2_));
            unsigned mask = static_cast<unsigned>(
                _mm_movemask_epi8(_mm_and_si128(pass(a, o1, v1, n1), pass(b, o2, v2, n2))));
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
