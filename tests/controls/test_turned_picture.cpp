// A turned picture painted by hand must look as cairo paints it, and must
// leave the drawing to cairo wherever it could not match it.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

#include "controls/turned_picture.hpp"

namespace igraphics::testing {
namespace {

using SurfacePtr = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using CairoPtr = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

constexpr int TargetWidth = 160;
constexpr int TargetHeight = 120;
// Where the filter's sample positions round differently, a channel may differ a little.
constexpr int ChannelTolerance = 3;

SurfacePtr imageSurface(cairo_format_t format, int width, int height) {
    return SurfacePtr(cairo_image_surface_create(format, width, height), cairo_surface_destroy);
}

// A round picture of speckles of every opacity, clear in its corners, like a knob.
SurfacePtr speckledDisc(int width, int height) {
    SurfacePtr picture = imageSurface(CAIRO_FORMAT_ARGB32, width, height);
    CairoPtr cr(cairo_create(picture.get()), cairo_destroy);
    std::mt19937 random(static_cast<unsigned>(width * 131 + height));
    cairo_save(cr.get());
    cairo_translate(cr.get(), width / 2.0, height / 2.0);
    cairo_scale(cr.get(), width / 2.0 - 1.0, height / 2.0 - 1.0);
    cairo_arc(cr.get(), 0, 0, 1, 0, 2 * std::numbers::pi);
    cairo_restore(cr.get());
    cairo_clip(cr.get());
    cairo_set_source_rgb(cr.get(), 0.2, 0.2, 0.25);
    cairo_paint(cr.get());
    for (int i = 0; i < width * height / 4; ++i) {
        cairo_set_source_rgba(cr.get(), random() % 256 / 255.0, random() % 256 / 255.0,
                              random() % 256 / 255.0, random() % 256 / 255.0);
        cairo_rectangle(cr.get(), random() % width, random() % height, 1 + random() % 3,
                        1 + random() % 3);
        cairo_fill(cr.get());
    }
    cairo_surface_flush(picture.get());
    return picture;
}

// A half-transparent gradient, so that OVER shows in every channel.
SurfacePtr backdrop(cairo_format_t format = CAIRO_FORMAT_ARGB32) {
    SurfacePtr target = imageSurface(format, TargetWidth, TargetHeight);
    CairoPtr cr(cairo_create(target.get()), cairo_destroy);
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, TargetWidth, TargetHeight);
    cairo_pattern_add_color_stop_rgba(gradient, 0, 0.9, 0.1, 0.3, 0.6);
    cairo_pattern_add_color_stop_rgba(gradient, 1, 0.1, 0.8, 0.5, 1.0);
    cairo_set_source(cr.get(), gradient);
    cairo_paint(cr.get());
    cairo_pattern_destroy(gradient);
    return target;
}

struct Rect {
    double x, y, w, h;
};

void clipTo(cairo_t* cr, const std::vector<Rect>& clip) {
    if (clip.empty()) return;
    for (const Rect& r : clip) cairo_rectangle(cr, r.x, r.y, r.w, r.h);
    cairo_clip(cr);
}

void paintWithCairo(cairo_surface_t* target, cairo_surface_t* picture, double cx, double cy,
                    double angle, const std::vector<Rect>& clip) {
    CairoPtr cr(cairo_create(target), cairo_destroy);
    clipTo(cr.get(), clip);
    cairo_translate(cr.get(), cx, cy);
    cairo_rotate(cr.get(), angle);
    cairo_set_source_surface(cr.get(), picture, -cairo_image_surface_get_width(picture) / 2.0,
                             -cairo_image_surface_get_height(picture) / 2.0);
    cairo_pattern_set_filter(cairo_get_source(cr.get()), CAIRO_FILTER_BILINEAR);
    cairo_paint(cr.get());
}

bool paintByHand(cairo_surface_t* target, cairo_surface_t* picture, double cx, double cy,
                 double angle, const std::vector<Rect>& clip) {
    CairoPtr cr(cairo_create(target), cairo_destroy);
    clipTo(cr.get(), clip);
    return paintTurnedPicture(cr.get(), picture, cx, cy, angle);
}

// The largest difference of any channel of any pixel.
int largestDifference(cairo_surface_t* a, cairo_surface_t* b) {
    cairo_surface_flush(a);
    cairo_surface_flush(b);
    const int stride = cairo_image_surface_get_stride(a);
    const unsigned char* pa = cairo_image_surface_get_data(a);
    const unsigned char* pb = cairo_image_surface_get_data(b);
    int largest = 0;
    for (int y = 0; y < TargetHeight; ++y)
        for (int x = 0; x < TargetWidth * 4; ++x)
            largest = std::max(largest, std::abs(pa[y * stride + x] - pb[y * stride + x]));
    return largest;
}

struct Case {
    const char* what;
    int width, height;
    double cx, cy, degrees;
    std::vector<Rect> clip;
};

TEST(TurnedPicture, LooksAsCairoPaintsIt) {
    const Case cases[] = {
        {"a knob, unturned", 106, 106, 80, 60, 0, {}},
        {"a knob at -150 degrees", 106, 106, 80, 60, -150, {}},
        {"a knob a little turned, between pixels", 106, 106, 80.5, 59.25, 7.3, {}},
        {"a knob at a right angle", 106, 106, 80, 60, 90, {}},
        {"odd sides, off centre", 31, 17, 41.7, 33.1, 137, {}},
        {"partly outside the target", 60, 60, 10, 110, 45, {}},
        {"clipped to a rectangle", 106, 106, 80, 60, 30, {{50, 20, 40, 70}}},
        {"clipped to two rectangles", 106, 106, 80, 60, -60, {{0, 0, 70, 50}, {100, 70, 60, 50}}},
        {"a single pixel", 1, 1, 20.5, 20.5, 33, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SurfacePtr picture = speckledDisc(c.width, c.height);
        const double angle = c.degrees * std::numbers::pi / 180.0;
        const SurfacePtr expected = backdrop();
        const SurfacePtr actual = backdrop();
        paintWithCairo(expected.get(), picture.get(), c.cx, c.cy, angle, c.clip);
        ASSERT_TRUE(paintByHand(actual.get(), picture.get(), c.cx, c.cy, angle, c.clip));
        EXPECT_LE(largestDifference(expected.get(), actual.get()), ChannelTolerance);
    }
}

// A pushed group draws on a surface of its own, offset to the clip's corner.
TEST(TurnedPicture, PaintsIntoAGroupAtItsOffset) {
    const SurfacePtr picture = speckledDisc(106, 106);
    const double angle = 0.8;
    const SurfacePtr expected = backdrop();
    paintWithCairo(expected.get(), picture.get(), 80, 60, angle, {{30, 10, 100, 100}});
    const SurfacePtr actual = backdrop();
    CairoPtr cr(cairo_create(actual.get()), cairo_destroy);
    clipTo(cr.get(), {{30, 10, 100, 100}});
    cairo_push_group(cr.get());
    cairo_set_source_surface(cr.get(), actual.get(), 0, 0);
    cairo_paint(cr.get());
    ASSERT_TRUE(paintTurnedPicture(cr.get(), picture.get(), 80, 60, angle));
    cairo_pop_group_to_source(cr.get());
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr.get());
    cr.reset();
    EXPECT_LE(largestDifference(expected.get(), actual.get()), ChannelTolerance);
}

// Where the result could not match cairo's, nothing is drawn and cairo draws.
TEST(TurnedPicture, LeavesToCairoWhatItCannotMatch) {
    const SurfacePtr picture = speckledDisc(40, 40);
    {
        SCOPED_TRACE("an opaque target");
        const SurfacePtr target = backdrop(CAIRO_FORMAT_RGB24);
        EXPECT_FALSE(paintByHand(target.get(), picture.get(), 50, 50, 0.3, {}));
    }
    {
        SCOPED_TRACE("a clip edge within a pixel");
        const SurfacePtr target = backdrop();
        const SurfacePtr untouched = backdrop();
        EXPECT_FALSE(paintByHand(target.get(), picture.get(), 50, 50, 0.3, {{10.5, 10, 60, 60}}));
        EXPECT_EQ(largestDifference(target.get(), untouched.get()), 0);
    }
    {
        SCOPED_TRACE("another operator");
        const SurfacePtr target = backdrop();
        CairoPtr cr(cairo_create(target.get()), cairo_destroy);
        cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
        EXPECT_FALSE(paintTurnedPicture(cr.get(), picture.get(), 50, 50, 0.3));
    }
    {
        SCOPED_TRACE("a picture that is no ARGB32 image");
        const SurfacePtr target = backdrop();
        const SurfacePtr opaque = imageSurface(CAIRO_FORMAT_RGB24, 40, 40);
        EXPECT_FALSE(paintByHand(target.get(), opaque.get(), 50, 50, 0.3, {}));
    }
}

}  // namespace
}  // namespace igraphics::testing
