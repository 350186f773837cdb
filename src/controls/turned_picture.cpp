#include "controls/turned_picture.hpp"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#if defined(__SSE2__) && defined(__x86_64__)
#define VORNIX_TURN_WITH_SSE2 1
#include <emmintrin.h>
#endif

namespace igraphics {

#if defined(VORNIX_TURN_WITH_SSE2)
namespace {

struct Pixels {
    std::uint32_t* data = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;  // in pixels
};

struct PixelRect {
    int left, top, right, bottom;
};

// Weights of the bilinear filter have 7 bits, as pixman's: 0..127 of 128.
constexpr int WeightBits = 7;
constexpr int WeightOne = 1 << WeightBits;
constexpr int FixedOne = 1 << 16;

Pixels pixelsOf(cairo_surface_t* surface) {
    Pixels p;
    if (cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32)
        return p;
    p.data = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface));
    p.width = cairo_image_surface_get_width(surface);
    p.height = cairo_image_surface_get_height(surface);
    p.stride = cairo_image_surface_get_stride(surface) / 4;
    return p;
}

bool whole(double value) {
    return std::abs(value - std::round(value)) < 1e-6;
}

// The clip in the target's pixels, cut to the target; false when it is not a
// set of whole-pixel rectangles (cairo would then blend partly covered pixels).
bool wholePixelClip(cairo_t* cr, const Pixels& target, double offsetX, double offsetY,
                    std::vector<PixelRect>& rects) {
    cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list(cr);
    bool ok = list->status == CAIRO_STATUS_SUCCESS;
    for (int i = 0; ok && i < list->num_rectangles; ++i) {
        const cairo_rectangle_t& r = list->rectangles[i];
        const double left = r.x + offsetX, top = r.y + offsetY;
        ok = whole(left) && whole(top) && whole(r.width) && whole(r.height);
        const PixelRect cut{std::max(0, static_cast<int>(std::lround(left))),
                            std::max(0, static_cast<int>(std::lround(top))),
                            std::min(target.width, static_cast<int>(std::lround(left + r.width))),
                            std::min(target.height, static_cast<int>(std::lround(top + r.height)))};
        if (cut.left < cut.right && cut.top < cut.bottom) rects.push_back(cut);
    }
    cairo_rectangle_list_destroy(list);
    return ok;
}

// One pixel's four neighbours (two in each register's low half) blended with
// weights wx, wy of WeightOne, as 16-bit channels in the low half.
inline __m128i bilinear(__m128i top, __m128i bottom, int wx, int wy) {
    const __m128i zero = _mm_setzero_si128();
    top = _mm_unpacklo_epi8(top, zero);
    bottom = _mm_unpacklo_epi8(bottom, zero);
    // Down the columns: at most 255 x 128, within a signed 16-bit lane.
    const __m128i column =
        _mm_add_epi16(_mm_mullo_epi16(top, _mm_set1_epi16(static_cast<short>(WeightOne - wy))),
                      _mm_mullo_epi16(bottom, _mm_set1_epi16(static_cast<short>(wy))));
    // Across: each channel of the left pixel beside the same of the right.
    const __m128i pairs = _mm_unpacklo_epi16(column, _mm_srli_si128(column, 8));
    const __m128i sums = _mm_madd_epi16(pairs, _mm_set1_epi32((wx << 16) | (WeightOne - wx)));
    return _mm_packs_epi32(_mm_srli_epi32(sums, 2 * WeightBits), zero);
}

// source OVER destination, rounded as pixman rounds: d x (255 - a) / 255 + s.
inline std::uint32_t over(__m128i source, std::uint32_t destination) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i d = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(destination)), zero);
    const __m128i alpha = _mm_shufflelo_epi16(source, _MM_SHUFFLE(3, 3, 3, 3));
    const __m128i inverse = _mm_xor_si128(alpha, _mm_set1_epi16(0xff));
    __m128i t = _mm_add_epi16(_mm_mullo_epi16(d, inverse), _mm_set1_epi16(0x80));
    t = _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
    const __m128i sum = _mm_adds_epu8(_mm_packus_epi16(t, zero), _mm_packus_epi16(source, zero));
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(sum));
}

std::uint64_t tap(const Pixels& p, int x, int y) {
    if (x < 0 || y < 0 || x >= p.width || y >= p.height) return 0;
    return p.data[static_cast<std::size_t>(y) * p.stride + x];
}

// The neighbours of a pixel at the picture's edge: those outside are clear.
inline __m128i edgeSample(const Pixels& p, int x, int y, int wx, int wy) {
    const auto row = [&](int ty) {
        return _mm_cvtsi64_si128(static_cast<long long>(tap(p, x, ty) | tap(p, x + 1, ty) << 32));
    };
    return bilinear(row(y), row(y + 1), wx, wy);
}

// Where a target pixel's centre falls in the picture, in 16.16 fixed point,
// half a pixel up and left: the filter's top left neighbour and weights.
struct Mapping {
    double cos, sin, cx, cy, halfW, halfH;
    double u(double x, double y) const {
        return cos * (x + 0.5 - cx) + sin * (y + 0.5 - cy) + halfW - 0.5;
    }
    double v(double x, double y) const {
        return -sin * (x + 0.5 - cx) + cos * (y + 0.5 - cy) + halfH - 0.5;
    }
};

void paintRow(const Pixels& target, const Pixels& picture, const Mapping& m, int y, int from,
              int to) {
    auto U = static_cast<std::int32_t>(std::lround(m.u(from, y) * FixedOne));
    auto V = static_cast<std::int32_t>(std::lround(m.v(from, y) * FixedOne));
    const auto dU = static_cast<std::int32_t>(std::lround(m.cos * FixedOne));
    const auto dV = static_cast<std::int32_t>(std::lround(-m.sin * FixedOne));
    std::uint32_t* out = target.data + static_cast<std::size_t>(y) * target.stride;
    for (int x = from; x < to; ++x, U += dU, V += dV) {
        const int iu = U >> 16, iv = V >> 16;
        if (iu < -1 || iv < -1 || iu >= picture.width || iv >= picture.height) continue;
        const int wx = (U >> (16 - WeightBits)) & (WeightOne - 1);
        const int wy = (V >> (16 - WeightBits)) & (WeightOne - 1);
        __m128i sample;
        if (iu >= 0 && iv >= 0 && iu < picture.width - 1 && iv < picture.height - 1) {
            const std::uint32_t* p =
                picture.data + static_cast<std::size_t>(iv) * picture.stride + iu;
            const __m128i top = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
            const __m128i bottom =
                _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + picture.stride));
            // The clear corners around a round picture.
            if (_mm_cvtsi128_si64(_mm_or_si128(top, bottom)) == 0) continue;
            sample = bilinear(top, bottom, wx, wy);
        } else {
            sample = edgeSample(picture, iu, iv, wx, wy);
        }
        const auto pixel = static_cast<std::uint64_t>(_mm_cvtsi128_si64(sample));
        if (pixel >> 48 == 0xff)  // opaque: the picture's pixel replaces the target's
            out[x] =
                static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(sample, sample)));
        else if (pixel != 0)
            out[x] = over(sample, out[x]);
    }
}

// The columns of row y whose centres fall within a pixel of the picture, widened
// by one on each side; paintRow drops those that fall outside after all.
bool rowSpan(const Mapping& m, const Pixels& picture, int y, int& from, int& to) {
    double lo = from, hi = to;
    const auto keep = [&](double at, double step, double limit) {
        // at + step x (x - from) within [-1, limit)
        if (std::abs(step) < 1e-9) {
            if (at < -1.0 || at >= limit) hi = lo;
            return;
        }
        double a = from + (-1.0 - at) / step, b = from + (limit - at) / step;
        if (a > b) std::swap(a, b);
        lo = std::max(lo, std::floor(a) - 1.0);
        hi = std::min(hi, std::ceil(b) + 1.0);
    };
    keep(m.u(from, y), m.cos, picture.width);
    keep(m.v(from, y), -m.sin, picture.height);
    if (hi <= lo) return false;
    from = static_cast<int>(lo);
    to = static_cast<int>(hi);
    return true;
}

}  // namespace

bool paintTurnedPicture(cairo_t* cr, cairo_surface_t* picture, double cx, double cy,
                        double angleRad) {
    if (cairo_get_operator(cr) != CAIRO_OPERATOR_OVER) return false;
    cairo_surface_t* surface = cairo_get_group_target(cr);
    const Pixels target = pixelsOf(surface);
    const Pixels source = pixelsOf(picture);
    if (!target.data || !source.data) return false;
    double offsetX = 0.0, offsetY = 0.0;
    cairo_surface_get_device_offset(surface, &offsetX, &offsetY);
    std::vector<PixelRect> clip;
    if (!wholePixelClip(cr, target, offsetX, offsetY, clip)) return false;

    cairo_surface_flush(surface);
    cairo_surface_flush(picture);
    const Mapping m{std::cos(angleRad), std::sin(angleRad), cx + offsetX,
                    cy + offsetY,       source.width / 2.0, source.height / 2.0};
    // The turned picture lies within this distance of its centre.
    const double reach = std::hypot(source.width, source.height) / 2.0 + 1.0;
    for (const PixelRect& r : clip) {
        const int top = std::max(r.top, static_cast<int>(std::floor(m.cy - reach)));
        const int bottom = std::min(r.bottom, static_cast<int>(std::ceil(m.cy + reach)));
        for (int y = top; y < bottom; ++y) {
            int from = std::max(r.left, static_cast<int>(std::floor(m.cx - reach)));
            int to = std::min(r.right, static_cast<int>(std::ceil(m.cx + reach)));
            if (from < to && rowSpan(m, source, y, from, to))
                paintRow(target, source, m, y, from, to);
        }
    }
    cairo_surface_mark_dirty(surface);
    return true;
}

#else

bool paintTurnedPicture(cairo_t*, cairo_surface_t*, double, double, double) {
    return false;
}

#endif

}  // namespace igraphics
