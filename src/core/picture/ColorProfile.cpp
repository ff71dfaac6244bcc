#include "picture/ColorProfile.h"

#include <cmath>

#include <lcms2.h>

namespace tavelin {

namespace {

// lcms reports through a global handler; a damaged profile is simply not converted.
void quietErrors(cmsContext, cmsUInt32Number, const char*) {}

cmsContext quietContext() {
    static const cmsContext context = [] {
        cmsContext c = cmsCreateContext(nullptr, nullptr);
        cmsSetLogErrorHandlerTHR(c, quietErrors);
        return c;
    }();
    return context;
}

struct ProfileHandle {
    cmsHPROFILE profile = nullptr;
    ~ProfileHandle() {
        if (profile) {
            cmsCloseProfile(profile);
        }
    }
};

double srgbDecode(double v) {
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

// sRGB's colorants as an ICC profile holds them, adapted to D50 (Bradford).
constexpr double srgbColorants[3][3] = {
    {0.4360747, 0.2225045, 0.0139322}, // red X, Y, Z
    {0.3850649, 0.7168786, 0.0971045}, // green
    {0.1430804, 0.0606169, 0.7141733}, // blue
};

bool hasSrgbColorants(cmsHPROFILE profile) {
    const cmsTagSignature tags[3] = {cmsSigRedColorantTag, cmsSigGreenColorantTag,
                                     cmsSigBlueColorantTag};
    for (int i = 0; i < 3; ++i) {
        const auto* xyz = static_cast<const cmsCIEXYZ*>(cmsReadTag(profile, tags[i]));
        if (!xyz) {
            return false;
        }
        // Half a level of a saturated colour is about 0.002 in these values.
        constexpr double tolerance = 0.0015;
        if (std::abs(xyz->X - srgbColorants[i][0]) > tolerance ||
            std::abs(xyz->Y - srgbColorants[i][1]) > tolerance ||
            std::abs(xyz->Z - srgbColorants[i][2]) > tolerance) {
            return false;
        }
    }
    return true;
}

bool hasSrgbCurves(cmsHPROFILE profile) {
    const cmsTagSignature tags[3] = {cmsSigRedTRCTag, cmsSigGreenTRCTag, cmsSigBlueTRCTag};
    for (cmsTagSignature tag : tags) {
        const auto* curve = static_cast<const cmsToneCurve*>(cmsReadTag(profile, tag));
        if (!curve) {
            return false;
        }
        for (int level = 0; level <= 255; level += 5) {
            const double v = level / 255.0;
            const double linear = cmsEvalToneCurveFloat(curve, static_cast<cmsFloat32Number>(v));
            // Compared where an 8-bit step would show: in the encoded values.
            const double expected = srgbDecode(v);
            const double slope = level < 11 ? 1 / 12.92 : 2.4 / 1.055 * std::pow(v, 1.4);
            if (std::abs(linear - expected) > 0.25 / 255.0 * std::max(slope, 1 / 12.92)) {
                return false;
            }
        }
    }
    return true;
}

bool describesSrgb(cmsHPROFILE profile) {
    if (cmsGetColorSpace(profile) != cmsSigRgbData) {
        return false;
    }
    // Profiles built on tables (lookup-based RGB) are not compared; they are converted.
    if (!cmsIsTag(profile, cmsSigRedColorantTag) || cmsIsTag(profile, cmsSigAToB0Tag)) {
        return false;
    }
    return hasSrgbColorants(profile) && hasSrgbCurves(profile);
}

} // namespace

struct ColorProfile::Transform {
    cmsHTRANSFORM transform = nullptr;
    ~Transform() {
        if (transform) {
            cmsDeleteTransform(transform);
        }
    }
};

ColorProfile::ColorProfile() = default;
ColorProfile::~ColorProfile() = default;
ColorProfile::ColorProfile(ColorProfile&&) noexcept = default;
ColorProfile& ColorProfile::operator=(ColorProfile&&) noexcept = default;

bool ColorProfile::isSrgb(const std::uint8_t* icc, std::size_t size) {
    ProfileHandle handle;
    handle.profile =
        cmsOpenProfileFromMemTHR(quietContext(), icc, static_cast<cmsUInt32Number>(size));
    return handle.profile && describesSrgb(handle.profile);
}

ColorProfile ColorProfile::fromIcc(const std::uint8_t* icc, std::size_t size, bool grey) {
    ColorProfile out;
    if (icc == nullptr || size < 132 || size > (std::size_t{64} << 20)) {
        return out;
    }
    ProfileHandle input;
    input.profile =
        cmsOpenProfileFromMemTHR(quietContext(), icc, static_cast<cmsUInt32Number>(size));
    if (!input.profile) {
        return out;
    }
    const cmsColorSpaceSignature space = cmsGetColorSpace(input.profile);
    if (space != (grey ? cmsSigGrayData : cmsSigRgbData) || describesSrgb(input.profile)) {
        return out;
    }
    ProfileHandle srgb;
    srgb.profile = cmsCreate_sRGBProfileTHR(quietContext());
    if (!srgb.profile) {
        return out;
    }
    // Four bytes a pixel either way; the fourth is an extra channel lcms leaves alone in
    // place. Grey reads the first byte and skips the other three.
    const cmsUInt32Number inputFormat =
        space == cmsSigGrayData
            ? (COLORSPACE_SH(PT_GRAY) | CHANNELS_SH(1) | BYTES_SH(1) | EXTRA_SH(3))
            : TYPE_BGRA_8;
    // No cache of the last pixel: the transform may be shared by threads.
    cmsHTRANSFORM transform =
        cmsCreateTransformTHR(quietContext(), input.profile, inputFormat, srgb.profile, TYPE_BGRA_8,
                              INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOCACHE);
    if (!transform) {
        return out;
    }
    out.transform_ = std::make_unique<Transform>();
    out.transform_->transform = transform;
    return out;
}

void ColorProfile::convertRow(std::uint8_t* bgrx, std::size_t width) const {
    if (transform_) {
        cmsDoTransform(transform_->transform, bgrx, bgrx, static_cast<cmsUInt32Number>(width));
    }
}

void ColorProfile::convertRows(std::uint8_t* first, std::size_t stride, std::size_t width,
                               std::size_t rows) const {
    if (!transform_) {
        return;
    }
    for (std::size_t y = 0; y < rows; ++y) {
        cmsDoTransform(transform_->transform, first + y * stride, first + y * stride,
                       static_cast<cmsUInt32Number>(width));
    }
}

} // namespace tavelin
