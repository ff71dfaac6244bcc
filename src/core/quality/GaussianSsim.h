#pragma once

#include <cstdint>
#include <vector>

namespace tavelin {

// The structural similarity index as Wang, Bovik, Sheikh and Simoncelli (2004) weight its
// windows: Gaussian, σ = 1.5, 11 × 11 taps, with population variances and covariance,
// over every window that lies wholly inside the plane (scikit-image's
// structural_similarity with gaussian_weights and use_sample_covariance off gives the
// same mean). Besides the mean it gives the worst mean over blocks of about 32 × 32
// window positions: grain spreads its loss evenly and leaves every block near the mean,
// while damage in one place (a smeared detail, blocking in a gradient) pulls its block
// down. The reference plane's own window sums are kept, so that each plane compared with
// it costs three filterings, not five. A plane narrower or lower than 11 samples is
// judged by Ssim's 8 × 8 windows instead, its worst block its mean.
class GaussianSsim {
public:
    static constexpr int Radius = 5;
    static constexpr double Sigma = 1.5;
    static constexpr int Block = 32;

    struct Pooled {
        double mean = 1.0;
        double worstBlock = 1.0;
    };

    // reference: width × height samples, rows stride bytes apart; copied.
    GaussianSsim(const std::uint8_t* reference, int width, int height, int stride);

    // other: a plane of the same size, rows width bytes apart.
    Pooled Against(const std::uint8_t* other) const;

private:
    int width_, height_;
    bool small_;
    std::vector<std::uint8_t> reference_;
    std::vector<float> meanX_, squareX_; // the reference's window means of x − 128, (x − 128)²
};

} // namespace tavelin
