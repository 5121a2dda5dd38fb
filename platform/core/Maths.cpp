#include "platform/core/Maths.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace platform {

namespace {

// pi/2 in three pieces: the first two have their low bits clear, so k * piece is exact while the
// quotient k stays under 2^20, and x - k * pi/2 keeps its precision.
constexpr double kPio2A = 0x1.921fb54400000p+0;
constexpr double kPio2B = 0x1.0b4611a600000p-34;
constexpr double kPio2C = 0x1.3198a2e037073p-69;
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
constexpr double kPi = 0x1.921fb54442d18p+1;
constexpr double kPio2 = 0x1.921fb54442d18p+0;
constexpr double kPio4 = 0x1.921fb54442d18p-1;
constexpr double kThreePio4 = 0x1.2d97c7f3321d2p+1;
constexpr double kLn2Hi = 0x1.62e42fee00000p-1;
constexpr double kLn2Lo = 0x1.a39ef35793c76p-33;
constexpr double kLn2 = 0x1.62e42fefa39efp-1;
constexpr double kLog2E = 0x1.71547652b82fep+0;
constexpr double kSqrtHalf = 0x1.6a09e667f3bcdp-1;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Taylor series, in Horner form over x^2; on the reduced ranges below the first dropped term is
// far under a double's last bit.
double SinKernel(double r) {  // |r| <= pi/4
    double z = r * r;
    double p = 1.0 / 355687428096000.0;  // 1/17!
    p = -1.0 / 1307674368000.0 + z * p;
    p = 1.0 / 6227020800.0 + z * p;
    p = -1.0 / 39916800.0 + z * p;
    p = 1.0 / 362880.0 + z * p;
    p = -1.0 / 5040.0 + z * p;
    p = 1.0 / 120.0 + z * p;
    p = -1.0 / 6.0 + z * p;
    return r + r * z * p;
}

double CosKernel(double r) {  // |r| <= pi/4
    double z = r * r;
    double p = -1.0 / 6402373705728000.0;  // -1/18!
    p = 1.0 / 20922789888000.0 + z * p;
    p = -1.0 / 87178291200.0 + z * p;
    p = 1.0 / 479001600.0 + z * p;
    p = -1.0 / 3628800.0 + z * p;
    p = 1.0 / 40320.0 + z * p;
    p = -1.0 / 720.0 + z * p;
    p = 1.0 / 24.0 + z * p;
    return 1.0 - 0.5 * z + z * z * p;
}

// x = r + quadrant * pi/2, |r| <= pi/4 (a little more past 2^20 * pi/2, where precision fades
// but the answer is still the same on every build).
double Reduce(double x, int& quadrant) {
    double k = std::nearbyint(x * kTwoOverPi);
    quadrant = int(int64_t(std::fmod(k, 4.0)) & 3);  // fmod of integers is exact
    return ((x - k * kPio2A) - k * kPio2B) - k * kPio2C;
}

double AtanD(double x) {
    bool negative = x < 0;
    double a = negative ? -x : x;
    bool inverted = a > 1;
    if (inverted) a = 1 / a;
    // Two half-angle steps: atan(a) = 2 atan(a / (1 + sqrt(1 + a^2))), leaving |a| <= tan(pi/16).
    a = a / (1 + std::sqrt(1 + a * a));
    a = a / (1 + std::sqrt(1 + a * a));
    double z = a * a;
    double p = 0;
    for (int n = 27; n >= 3; n -= 2)
        p = (n % 4 == 1 ? 1.0 : -1.0) / n + z * p;
    double r = 4 * (a + a * z * p);
    if (inverted) r = kPio2 - r;
    return negative ? -r : r;
}

double ExpKernel(double r) {  // |r| <= ln2 / 2 and a little more
    double p = 1;
    for (int n = 17; n >= 1; --n)
        p = 1 + r * p / n;
    return p;
}

// log(m) for m in [sqrt(1/2), sqrt(2)): 2 atanh((m - 1) / (m + 1)).
double LogKernel(double m) {
    double s = (m - 1) / (m + 1);
    double z = s * s;
    double p = 0;
    for (int n = 25; n >= 3; n -= 2)
        p = 1.0 / n + z * p;
    return 2 * (s + s * z * p);
}

// x > 0 and finite: x = m * 2^e with m in [sqrt(1/2), sqrt(2)).
double SplitLog(double x, int& e) {
    double m = std::frexp(x, &e);
    if (m < kSqrtHalf) {
        m *= 2;
        --e;
    }
    return LogKernel(m);
}

double Exp2D(double t) {
    if (t > 1100) return std::numeric_limits<double>::infinity();
    if (t < -1100) return 0;
    double n = std::nearbyint(t);
    return std::ldexp(ExpKernel((t - n) * kLn2), int(n));
}

bool IsOddInteger(float y) {
    return std::fabs(y) < 0x1p24f && y == std::trunc(y) && (int64_t(y) & 1) != 0;
}

}  // namespace

float Sin(float x) {
    if (!std::isfinite(x)) return kNaN;
    if (x == 0) return x;  // keeps the sign of zero
    int q;
    double r = Reduce(x, q);
    switch (q) {
        case 0:
            return float(SinKernel(r));
        case 1:
            return float(CosKernel(r));
        case 2:
            return float(-SinKernel(r));
        default:
            return float(-CosKernel(r));
    }
}

float Cos(float x) {
    if (!std::isfinite(x)) return kNaN;
    int q;
    double r = Reduce(x, q);
    switch (q) {
        case 0:
            return float(CosKernel(r));
        case 1:
            return float(-SinKernel(r));
        case 2:
            return float(-CosKernel(r));
        default:
            return float(SinKernel(r));
    }
}

float Tan(float x) {
    if (!std::isfinite(x)) return kNaN;
    if (x == 0) return x;  // keeps the sign of zero
    int q;
    double r = Reduce(x, q);
    double s = SinKernel(r), c = CosKernel(r);
    return float((q & 1) ? -c / s : s / c);
}

float Atan(float x) {
    if (std::isnan(x)) return x;
    if (std::isinf(x)) return float(std::copysign(kPio2, double(x)));
    return float(AtanD(x));
}

float Atan2(float y, float x) {
    if (std::isnan(x) || std::isnan(y)) return kNaN;
    double dy = y, dx = x;
    if (dy == 0) return std::signbit(dx) ? float(std::copysign(kPi, dy)) : y;
    if (dx == 0) return float(std::copysign(kPio2, dy));
    if (std::isinf(dx)) {
        if (std::isinf(dy)) return float(std::copysign(dx > 0 ? kPio4 : kThreePio4, dy));
        return dx > 0 ? float(std::copysign(0.0, dy)) : float(std::copysign(kPi, dy));
    }
    if (std::isinf(dy)) return float(std::copysign(kPio2, dy));
    double a = AtanD(dy / dx);
    if (dx < 0) a += std::signbit(dy) ? -kPi : kPi;
    return float(a);
}

float Asin(float x) {
    if (!(std::fabs(x) <= 1)) return kNaN;
    double d = x;
    double c = std::sqrt((1 - d) * (1 + d));
    return c == 0 ? float(std::copysign(kPio2, d)) : float(AtanD(d / c));
}

float Acos(float x) {
    if (!(std::fabs(x) <= 1)) return kNaN;
    double d = x;
    double s = std::sqrt((1 - d) * (1 + d));
    if (d == 0) return float(kPio2);
    double a = AtanD(s / d);
    return float(d < 0 ? a + kPi : a);
}

float Exp(float x) {
    if (std::isnan(x)) return x;
    if (x > 89) return kInf;
    if (x < -104) return 0;
    double d = x;
    double n = std::nearbyint(d * kLog2E);
    double r = (d - n * kLn2Hi) - n * kLn2Lo;
    return float(std::ldexp(ExpKernel(r), int(n)));
}

float Exp2(float x) {
    if (std::isnan(x)) return x;
    if (x > 129) return kInf;
    if (x < -160) return 0;
    return float(Exp2D(x));
}

float Log(float x) {
    if (std::isnan(x) || x == kInf) return x;
    if (x < 0) return kNaN;
    if (x == 0) return -kInf;
    int e;
    double l = SplitLog(x, e);
    return float(e * kLn2 + l);
}

float Log2(float x) {
    if (std::isnan(x) || x == kInf) return x;
    if (x < 0) return kNaN;
    if (x == 0) return -kInf;
    int e;
    double l = SplitLog(x, e);
    return float(e + l * kLog2E);
}

float Pow(float x, float y) {
    if (y == 0 || x == 1) return 1;
    if (std::isnan(x) || std::isnan(y)) return kNaN;
    bool odd = IsOddInteger(y);
    if (std::isinf(y)) {
        float a = std::fabs(x);
        if (a == 1) return 1;
        return (a < 1) == (y > 0) ? 0.0f : kInf;
    }
    if (x == 0) {
        if (y > 0) return odd ? x : 0.0f;
        return odd ? std::copysign(kInf, x) : kInf;
    }
    if (std::isinf(x)) {
        float magnitude = y > 0 ? kInf : 0.0f;
        return x < 0 && odd ? -magnitude : magnitude;
    }
    bool negate = false;
    if (x < 0) {
        if (y != std::trunc(y)) return kNaN;
        negate = odd;
    }
    int e;
    double ax = std::fabs(double(x));
    double l = SplitLog(ax, e);
    double r = Exp2D(double(y) * (e + l * kLog2E));
    return float(negate ? -r : r);
}

float Fmod(float x, float y) {
    if (std::isnan(x) || std::isnan(y) || std::isinf(x) || y == 0) return kNaN;
    double a = std::fabs(double(x)), b = std::fabs(double(y));
    if (a < b) return x;
    // Take off the largest b * 2^k that fits, each time exactly (the two are within a factor 2).
    int eb;
    std::frexp(b, &eb);
    while (a >= b) {
        int ea;
        std::frexp(a, &ea);
        double t = std::ldexp(b, ea - eb);
        if (t > a) t *= 0.5;
        a -= t;
    }
    return float(std::copysign(a, double(x)));
}

glm::quat AngleAxis(float radians, glm::vec3 axis) {
    float half = radians * 0.5f;
    return glm::quat(Cos(half), axis * Sin(half));
}

void EulerAnglesYXZ(glm::quat q, float& y, float& x, float& z) {
    glm::mat3 m = glm::mat3_cast(q);
    y = Atan2(m[2][0], m[2][2]);
    float c2 = std::sqrt(m[0][1] * m[0][1] + m[1][1] * m[1][1]);
    x = Atan2(-m[2][1], c2);
    float s1 = Sin(y), c1 = Cos(y);
    z = Atan2(s1 * m[1][2] - c1 * m[1][0], c1 * m[0][0] - s1 * m[0][2]);
}

glm::quat FromEulerDegrees(glm::vec3 degrees) {
    glm::vec3 r = glm::radians(degrees);
    return AngleAxis(r.y, glm::vec3(0, 1, 0)) * AngleAxis(r.x, glm::vec3(1, 0, 0)) *
           AngleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 ToEulerDegrees(glm::quat q) {
    float y, x, z;
    EulerAnglesYXZ(q, y, x, z);
    glm::vec3 d = glm::degrees(glm::vec3(x, y, z));
    for (int i = 0; i < 3; ++i)
        if (d[i] < 0) d[i] += 360;
    return d;
}

}  // namespace platform
