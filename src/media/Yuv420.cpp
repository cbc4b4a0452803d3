#include "Yuv420.h"

#include <immintrin.h>

namespace {

// Luma: Y = (RY r + GY g + BY b + Y_ADD) >> 15, the 8-bit components of a
// pixel in full range, 15-bit fixed-point BT.709 scaled to 16..235.
// (Y_ADD: the offset 16, swscale's rounding of its 14-bit intermediate and
// of its output, folded into one.)
constexpr int RY = 5983, GY = 20127, BY = 2032;
constexpr int Y_ADD = (16 << 15) + (1 << 8) + (1 << 14);

// Chroma before the vertical filter, from the sums of two neighbouring
// pixels' components: C = (RC r2 + GC g2 + BC b2 + C_ADD) >> 10, in 1/64
// steps (the offset 128 and a half step of rounding in C_ADD).
constexpr int RU = -3298, GU = -11094, BU = 14392;
constexpr int RV = 14392, GV = -13073, BV = -1320;
constexpr int C_ADD = (256 << 15) + (1 << 9);

// The vertical filter: output row k weighs source rows 2k-1 .. 2k+2 by
// 1/8, 3/8, 3/8, 1/8, each term truncated on its own (the fast path's
// 16-bit multiplies), with 5/8 of a step of rounding. The first row takes
// the missing row's weight on row 0 as one term; the last row is filtered
// exactly, rounded once.
constexpr int V_ROUND = 5;

inline uint8_t Luma(uint32_t p)
{
    const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    return static_cast<uint8_t>((RY * r + GY * g + BY * b + Y_ADD) >> 15);
}

inline uint8_t Clip(int v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); }

// Luma of pixels [from, width) and chroma of their pairs.
void RowScalar(const uint32_t* src, int from, int width, uint8_t* y, uint16_t* u, uint16_t* v)
{
    for (int x = from; x < width; ++x) y[x] = Luma(src[x]);
    for (int x = from; x + 1 < width; x += 2) {
        const uint32_t p0 = src[x], p1 = src[x + 1];
        const int r = static_cast<int>(((p0 >> 16) & 0xFF) + ((p1 >> 16) & 0xFF));
        const int g = static_cast<int>(((p0 >> 8) & 0xFF) + ((p1 >> 8) & 0xFF));
        const int b = static_cast<int>((p0 & 0xFF) + (p1 & 0xFF));
        u[x / 2] = static_cast<uint16_t>((RU * r + GU * g + BU * b + C_ADD) >> 10);
        v[x / 2] = static_cast<uint16_t>((RV * r + GV * g + BV * b + C_ADD) >> 10);
    }
}

// Chroma row from source rows a, b, c, d (the ring's rows 2k-1 .. 2k+2),
// values [from, n).
void MiddleScalar(const uint16_t* a, const uint16_t* b, const uint16_t* c, const uint16_t* d, int from, int n,
                  uint8_t* out)
{
    for (int x = from; x < n; ++x)
        out[x] = Clip((V_ROUND + (a[x] >> 6) + ((3 * b[x]) >> 6) + ((3 * c[x]) >> 6) + (d[x] >> 6)) >> 3);
}

// The words b g r 0 of a pixel's multipliers (0 for the ignored alpha).
constexpr int64_t Coefficients(int r, int g, int b)
{
    return static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint16_t>(r)) << 32) |
                                (static_cast<uint64_t>(static_cast<uint16_t>(g)) << 16) | static_cast<uint16_t>(b));
}

__attribute__((target("avx2"))) inline __m256i Luma8(__m256i px, __m256i coef, __m256i add)
{
    const __m256i zero = _mm256_setzero_si256();
    // words B G R A of pixels 0 1 | 4 5, and 2 3 | 6 7
    const __m256i lo = _mm256_madd_epi16(_mm256_unpacklo_epi8(px, zero), coef);
    const __m256i hi = _mm256_madd_epi16(_mm256_unpackhi_epi8(px, zero), coef);
    return _mm256_srai_epi32(_mm256_add_epi32(_mm256_hadd_epi32(lo, hi), add), 15);
}

// The component sums of pixel pairs: words B G R A of pairs 0 1 | 2 3.
__attribute__((target("avx2"))) inline __m256i PairSums(__m256i px)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i lo = _mm256_unpacklo_epi8(px, zero), hi = _mm256_unpackhi_epi8(px, zero);
    return _mm256_add_epi16(_mm256_unpacklo_epi64(lo, hi), _mm256_unpackhi_epi64(lo, hi));
}

// Chroma of 16 pixels: 8 values as 32-bit words, pairs 0 1 4 5 | 2 3 6 7.
__attribute__((target("avx2"))) inline __m256i Chroma16(__m256i s0, __m256i s1, __m256i coef, __m256i add)
{
    const __m256i sum = _mm256_hadd_epi32(_mm256_madd_epi16(s0, coef), _mm256_madd_epi16(s1, coef));
    return _mm256_srai_epi32(_mm256_add_epi32(sum, add), 10);
}

__attribute__((target("avx2"))) void RowAvx2(const uint32_t* src, int width, uint8_t* y, uint16_t* u, uint16_t* v)
{
    const __m256i cy = _mm256_set1_epi64x(Coefficients(RY, GY, BY));
    const __m256i cu = _mm256_set1_epi64x(Coefficients(RU, GU, BU));
    const __m256i cv = _mm256_set1_epi64x(Coefficients(RV, GV, BV));
    const __m256i yadd = _mm256_set1_epi32(Y_ADD), cadd = _mm256_set1_epi32(C_ADD);
    // (groups of four 32-bit words, lane by lane, back in order)
    const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    int x = 0;
    for (; x + 32 <= width; x += 32) {
        const __m256i* p = reinterpret_cast<const __m256i*>(src + x);
        const __m256i p0 = _mm256_loadu_si256(p), p1 = _mm256_loadu_si256(p + 1);
        const __m256i p2 = _mm256_loadu_si256(p + 2), p3 = _mm256_loadu_si256(p + 3);

        const __m256i y01 = _mm256_packs_epi32(Luma8(p0, cy, yadd), Luma8(p1, cy, yadd));
        const __m256i y23 = _mm256_packs_epi32(Luma8(p2, cy, yadd), Luma8(p3, cy, yadd));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(y + x),
                            _mm256_permutevar8x32_epi32(_mm256_packus_epi16(y01, y23), order));

        const __m256i s0 = PairSums(p0), s1 = PairSums(p1), s2 = PairSums(p2), s3 = PairSums(p3);
        const __m256i uu = _mm256_packus_epi32(Chroma16(s0, s1, cu, cadd), Chroma16(s2, s3, cu, cadd));
        const __m256i vv = _mm256_packus_epi32(Chroma16(s0, s1, cv, cadd), Chroma16(s2, s3, cv, cadd));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(u + x / 2), _mm256_permutevar8x32_epi32(uu, order));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(v + x / 2), _mm256_permutevar8x32_epi32(vv, order));
    }
    RowScalar(src, x, width, y, u, v);
}

__attribute__((target("avx2"))) void MiddleAvx2(const uint16_t* a, const uint16_t* b, const uint16_t* c,
                                                const uint16_t* d, int n, uint8_t* out)
{
    const __m256i three = _mm256_set1_epi16(3), round = _mm256_set1_epi16(V_ROUND);
    int x = 0;
    for (; x + 16 <= n; x += 16) {
        const __m256i ra = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + x));
        const __m256i rb = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + x));
        const __m256i rc = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(c + x));
        const __m256i rd = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + x));
        // (3 times a value below 2^14 fits an unsigned word)
        __m256i sum = _mm256_add_epi16(round, _mm256_srli_epi16(ra, 6));
        sum = _mm256_add_epi16(sum, _mm256_srli_epi16(_mm256_mullo_epi16(rb, three), 6));
        sum = _mm256_add_epi16(sum, _mm256_srli_epi16(_mm256_mullo_epi16(rc, three), 6));
        sum = _mm256_add_epi16(sum, _mm256_srli_epi16(rd, 6));
        sum = _mm256_srli_epi16(sum, 3);
        const __m256i bytes = _mm256_permute4x64_epi64(_mm256_packus_epi16(sum, sum), 0x08); // qwords 0, 2
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm256_castsi256_si128(bytes));
    }
    MiddleScalar(a, b, c, d, x, n, out);
}

const bool s_have_avx2 = __builtin_cpu_supports("avx2");

} // namespace

bool Yuv420Conversion::Handles(int width, int height)
{
    return width > 0 && width % 2 == 0 && height >= 8 && height % 2 == 0;
}

void Yuv420Conversion::Convert(const uint32_t* pixels, ptrdiff_t stride, int width, int height,
                               uint8_t* const planes[3], const int strides[3])
{
    const int n = width / 2;
    for (int i = 0; i < 4; ++i) {
        m_u[i].resize(static_cast<size_t>(n));
        m_v[i].resize(static_cast<size_t>(n));
    }
    int done = 0; // source rows converted so far
    const auto convert_to = [&](int last) {
        for (; done <= last; ++done) {
            const uint32_t* src = pixels + static_cast<ptrdiff_t>(done) * stride;
            uint8_t* y = planes[0] + static_cast<ptrdiff_t>(done) * strides[0];
            uint16_t* u = m_u[done & 3].data();
            uint16_t* v = m_v[done & 3].data();
            if (s_have_avx2) RowAvx2(src, width, y, u, v);
            else RowScalar(src, 0, width, y, u, v);
        }
    };
    const int rows = height / 2;
    for (int k = 0; k < rows; ++k) {
        uint8_t* out_u = planes[1] + static_cast<ptrdiff_t>(k) * strides[1];
        uint8_t* out_v = planes[2] + static_cast<ptrdiff_t>(k) * strides[2];
        if (k == 0) {
            convert_to(2);
            for (int c = 0; c < 2; ++c) {
                const std::vector<uint16_t>* plane = c == 0 ? m_u : m_v;
                const uint16_t *a = plane[0].data(), *b = plane[1].data(), *d = plane[2].data();
                uint8_t* out = c == 0 ? out_u : out_v;
                for (int x = 0; x < n; ++x)
                    out[x] = Clip((V_ROUND + (a[x] >> 4) + ((3 * b[x]) >> 6) + (d[x] >> 6)) >> 3);
            }
        }
        else if (k == rows - 1) {
            convert_to(height - 1);
            for (int c = 0; c < 2; ++c) {
                const std::vector<uint16_t>* plane = c == 0 ? m_u : m_v;
                const uint16_t* a = plane[(height - 3) & 3].data();
                const uint16_t* b = plane[(height - 2) & 3].data();
                const uint16_t* d = plane[(height - 1) & 3].data();
                uint8_t* out = c == 0 ? out_u : out_v;
                for (int x = 0; x < n; ++x) out[x] = Clip((256 + a[x] + 3 * b[x] + 4 * d[x]) >> 9);
            }
        }
        else {
            convert_to(2 * k + 2);
            for (int c = 0; c < 2; ++c) {
                const std::vector<uint16_t>* plane = c == 0 ? m_u : m_v;
                const uint16_t* a = plane[(2 * k - 1) & 3].data();
                const uint16_t* b = plane[(2 * k) & 3].data();
                const uint16_t* cc = plane[(2 * k + 1) & 3].data();
                const uint16_t* d = plane[(2 * k + 2) & 3].data();
                uint8_t* out = c == 0 ? out_u : out_v;
                if (s_have_avx2) MiddleAvx2(a, b, cc, d, n, out);
                else MiddleScalar(a, b, cc, d, 0, n, out);
            }
        }
    }
}
