// The engine's own transcendental functions against the C library: a few units in the last place
// over a spread of inputs, and the C library's answers at the special values.
#include "platform/core/Maths.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include <glm/gtx/euler_angles.hpp>

namespace {

using platform::Acos;
using platform::Asin;
using platform::Atan;
using platform::Atan2;
using platform::Cos;
using platform::Exp;
using platform::Exp2;
using platform::Fmod;
using platform::Log;
using platform::Log2;
using platform::Pow;
using platform::Sin;
using platform::Tan;

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Distance in representable floats; NaN only matches NaN, and signed zeros must agree.
int64_t Ulps(float a, float b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b) ? 0 : INT64_MAX;
    if (a == 0 && b == 0) return std::signbit(a) == std::signbit(b) ? 0 : INT64_MAX;
    auto key = [](float f) {
        int32_t i = std::bit_cast<int32_t>(f);
        return i < 0 ? int64_t(INT32_MIN) - i : int64_t(i);
    };
    int64_t d = key(a) - key(b);
    return d < 0 ? -d : d;
}

// Evenly and logarithmically spread inputs over [lo, hi], both signs when lo < 0.
std::vector<float> Spread(float lo, float hi, int count) {
    std::vector<float> out;
    for (int i = 0; i <= count; ++i)
        out.push_back(lo + (hi - lo) * float(i) / float(count));
    for (float m = 1e-6f; m < std::max(std::fabs(lo), hi); m *= 1.37f) {
        if (m <= hi && m >= lo) out.push_back(m);
        if (-m >= lo && -m <= hi) out.push_back(-m);
    }
    return out;
}

struct Unary {
    const char* name;
    float (*ours)(float);
    float (*library)(float);
    float lo, hi;
};

TEST(Maths, UnaryFunctionsStayWithinTwoUlpsOfTheLibrary) {
    const Unary cases[] = {
        {"sin", Sin, [](float x) { return std::sin(x); }, -2000.0f, 2000.0f},
        {"cos", Cos, [](float x) { return std::cos(x); }, -2000.0f, 2000.0f},
        {"tan", Tan, [](float x) { return std::tan(x); }, -100.0f, 100.0f},
        {"asin", Asin, [](float x) { return std::asin(x); }, -1.0f, 1.0f},
        {"acos", Acos, [](float x) { return std::acos(x); }, -1.0f, 1.0f},
        {"atan", Atan, [](float x) { return std::atan(x); }, -1e6f, 1e6f},
        {"exp", Exp, [](float x) { return std::exp(x); }, -103.0f, 88.0f},
        {"exp2", Exp2, [](float x) { return std::exp2(x); }, -149.0f, 127.0f},
        {"log", Log, [](float x) { return std::log(x); }, 0.0f, 1e30f},
        {"log2", Log2, [](float x) { return std::log2(x); }, 0.0f, 1e30f},
    };
    for (const Unary& c : cases) {
        int64_t worst = 0;
        float worstAt = 0;
        for (float x : Spread(c.lo, c.hi, 20000)) {
            int64_t d = Ulps(c.ours(x), c.library(x));
            if (d > worst) worst = d, worstAt = x;
        }
        EXPECT_LE(worst, 2) << c.name << " at " << worstAt << ": " << c.ours(worstAt) << " against "
                            << c.library(worstAt);
    }
}

TEST(Maths, BinaryFunctionsStayWithinTwoUlpsOfTheLibrary) {
    std::vector<float> values = Spread(-50.0f, 50.0f, 120);
    for (float extra : {0.0f, -0.0f, 1.0f, -1.0f, 0.5f, 2.0f, 1e-30f, 3e30f})
        values.push_back(extra);
    int64_t worstAtan2 = 0, worstPow = 0, worstFmod = 0;
    for (float y : values)
        for (float x : values) {
            worstAtan2 = std::max(worstAtan2, Ulps(Atan2(y, x), std::atan2(y, x)));
            worstFmod = std::max(worstFmod, Ulps(Fmod(y, x), std::fmod(y, x)));
            float p = std::pow(std::fabs(x), y * 0.1f);
            if (std::isfinite(p) && p > 1e-37f)
                worstPow = std::max(worstPow, Ulps(Pow(std::fabs(x), y * 0.1f), p));
        }
    EXPECT_LE(worstAtan2, 2);
    EXPECT_EQ(worstFmod, 0);  // the remainder is exact
    EXPECT_LE(worstPow, 2);
}

TEST(Maths, SpecialValuesMatchTheLibrary) {
    struct Case {
        const char* what;
        float ours, library;
    };
    const Case cases[] = {
        {"sin(-0)", Sin(-0.0f), std::sin(-0.0f)},
        {"sin(inf)", Sin(kInf), std::sin(kInf)},
        {"cos(nan)", Cos(kNaN), std::cos(kNaN)},
        // -pi/2 to the nearest float: musl rounds it toward zero.
        {"atan(-inf)", Atan(-kInf), -glm::half_pi<float>()},
        {"atan2(0,-0)", Atan2(0.0f, -0.0f), std::atan2(0.0f, -0.0f)},
        {"atan2(-0,-1)", Atan2(-0.0f, -1.0f), std::atan2(-0.0f, -1.0f)},
        {"atan2(-0,1)", Atan2(-0.0f, 1.0f), std::atan2(-0.0f, 1.0f)},
        {"atan2(1,0)", Atan2(1.0f, 0.0f), std::atan2(1.0f, 0.0f)},
        {"atan2(inf,-inf)", Atan2(kInf, -kInf), std::atan2(kInf, -kInf)},
        {"atan2(-inf,inf)", Atan2(-kInf, kInf), std::atan2(-kInf, kInf)},
        {"atan2(1,-inf)", Atan2(1.0f, -kInf), std::atan2(1.0f, -kInf)},
        {"asin(1.5)", Asin(1.5f), std::asin(1.5f)},
        {"acos(-1)", Acos(-1.0f), std::acos(-1.0f)},
        {"acos(1)", Acos(1.0f), std::acos(1.0f)},
        {"exp(-inf)", Exp(-kInf), std::exp(-kInf)},
        {"exp(100)", Exp(100.0f), std::exp(100.0f)},
        {"exp2(-200)", Exp2(-200.0f), std::exp2(-200.0f)},
        {"exp2(10)", Exp2(10.0f), std::exp2(10.0f)},
        {"log(0)", Log(0.0f), std::log(0.0f)},
        {"log(-1)", Log(-1.0f), std::log(-1.0f)},
        {"log(inf)", Log(kInf), std::log(kInf)},
        {"log2(1024)", Log2(1024.0f), std::log2(1024.0f)},
        {"log2(denormal)", Log2(1e-45f), std::log2(1e-45f)},
        {"pow(-2,3)", Pow(-2.0f, 3.0f), std::pow(-2.0f, 3.0f)},
        {"pow(-2,0.5)", Pow(-2.0f, 0.5f), std::pow(-2.0f, 0.5f)},
        {"pow(-0,-3)", Pow(-0.0f, -3.0f), std::pow(-0.0f, -3.0f)},
        {"pow(-0,3)", Pow(-0.0f, 3.0f), std::pow(-0.0f, 3.0f)},
        {"pow(nan,0)", Pow(kNaN, 0.0f), std::pow(kNaN, 0.0f)},
        {"pow(1,nan)", Pow(1.0f, kNaN), std::pow(1.0f, kNaN)},
        {"pow(-1,inf)", Pow(-1.0f, kInf), std::pow(-1.0f, kInf)},
        {"pow(0.5,-inf)", Pow(0.5f, -kInf), std::pow(0.5f, -kInf)},
        {"pow(-inf,-3)", Pow(-kInf, -3.0f), std::pow(-kInf, -3.0f)},
        {"pow(2,200)", Pow(2.0f, 200.0f), std::pow(2.0f, 200.0f)},
        {"fmod(-7,2)", Fmod(-7.0f, 2.0f), std::fmod(-7.0f, 2.0f)},
        {"fmod(1,0)", Fmod(1.0f, 0.0f), std::fmod(1.0f, 0.0f)},
        {"fmod(inf,1)", Fmod(kInf, 1.0f), std::fmod(kInf, 1.0f)},
        {"fmod(3e38,1e-38)", Fmod(3e38f, 1e-38f), std::fmod(3e38f, 1e-38f)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Ulps(c.ours, c.library), 0) << c.what << ": " << c.ours;
}

TEST(Maths, TurnsAgreeWithGlm) {
    for (float degrees = -720; degrees <= 720; degrees += 7.3f) {
        glm::vec3 axis = glm::normalize(glm::vec3(0.3f, 1.0f, -0.2f));
        glm::quat ours = platform::AngleAxis(glm::radians(degrees), axis);
        glm::quat theirs = glm::angleAxis(glm::radians(degrees), axis);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(ours[i], theirs[i], 1e-6f) << degrees;

        float y, x, z, gy, gx, gz;
        platform::EulerAnglesYXZ(ours, y, x, z);
        glm::extractEulerAngleYXZ(glm::mat4_cast(ours), gy, gx, gz);
        EXPECT_NEAR(y, gy, 1e-5f) << degrees;
        EXPECT_NEAR(x, gx, 1e-5f) << degrees;
        EXPECT_NEAR(z, gz, 1e-5f) << degrees;
    }
}

TEST(Maths, EulerDegreesTurnZThenXThenYAndComeBackWithin0To360) {
    struct Case {
        glm::vec3 degrees;
        glm::vec3 back;  // the same turn, as the angles come back
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},       {{0, 90, 0}, {0, 90, 0}},
        {{30, 45, 10}, {30, 45, 10}}, {{-30, -90, -10}, {330, 270, 350}},
        {{10, 400, 0}, {10, 40, 0}},  {{80, 200, 170}, {80, 200, 170}},
    };
    for (const Case& c : cases) {
        glm::vec3 r = glm::radians(c.degrees);
        glm::mat3 ours = glm::mat3_cast(platform::FromEulerDegrees(c.degrees));
        glm::mat3 theirs(glm::eulerAngleYXZ(r.y, r.x, r.z));
        for (int col = 0; col < 3; ++col)
            for (int row = 0; row < 3; ++row)
                EXPECT_NEAR(ours[col][row], theirs[col][row], 1e-5f)
                    << c.degrees.x << " " << c.degrees.y << " " << c.degrees.z;

        glm::vec3 back = platform::ToEulerDegrees(platform::FromEulerDegrees(c.degrees));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0) << i;
            EXPECT_LT(back[i], 360) << i;
            EXPECT_NEAR(back[i], c.back[i], 1e-3f) << c.degrees.x << " " << c.degrees.y << " " << c.degrees.z;
        }
    }
}

}  // namespace
