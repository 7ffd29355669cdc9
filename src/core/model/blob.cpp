#include "core/model/blob.h"

#include "core/model/fast_object_set.h"
#include "core/model/float_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

LBlob::LBlob(float threshold) : LObject(DeferInitialize{}), threshold(threshold) {
    Initialize();
}

LBlob::~LBlob() {
    // Fields go from the last to the first, before the object part releases its triangles.
    while (fields.Count() > 0) {
        fields.RemoveLast();
    }
}

void LBlob::Initialize() {
    triangles = std::make_unique<FastObjectSet>(5000);
    lastSurface = std::make_unique<FastObjectSet>(5000);
    name = "Blob";
}

void LBlob::ClearTriangles() {
    std::swap(triangles, lastSurface);
    triangles->Flush();
}

void LBlob::Tessellate() {
    Polygonize(*triangles);
    if (LastPolygonizeReport().Incomplete() && lastSurface->Count() > 0) {
        std::swap(triangles, lastSurface);
        // What the volume dialog shows next is what is drawn, so OK does not start the
        // same long run again; the failed run's list was sized for the finer surface.
        SetParameters(surfaceVolume_.decompose, surfaceVolume_.cellSize, surfaceVolume_.bounds,
                      surfaceVolume_.start[0], surfaceVolume_.start[1], surfaceVolume_.start[2]);
        lastSurface = std::make_unique<FastObjectSet>(5000);
        return;
    }
    if (!LastPolygonizeReport().Incomplete()) {
        surfaceVolume_ = {decompose, cellSize, bounds, {start[0], start[1], start[2]}};
    }
    lastSurface->Flush();
}

bool LBlob::SurfaceCover(double low[3], double high[3]) {
    if (!(threshold > 0.0f)) {
        return false; // the surface, if any, reaches to infinity
    }
    // Each field's coefficient c_n of the expanded sum (see ColourAt); only positive
    // terms can bring the sum up to the threshold.
    std::vector<double> weights;
    double weight = 1.0;
    int positive = 0;
    for (int n = 0; n < fields.Count(); ++n) {
        if (fields[n]->carves) {
            weights.push_back(-weight * fields[n]->strength);
        } else {
            weight *= fields[n]->strength;
            weights.push_back(weight);
        }
        positive += weights.back() > 0.0 ? 1 : 0;
    }
    bool any = false;
    for (int n = 0; n < fields.Count(); ++n) {
        if (!(weights[n] > 0.0)) {
            continue;
        }
        const LField& f = *fields[n];
        const double reach = std::sqrt(positive * weights[n] / threshold);
        for (int a = 0; a < 3; ++a) {
            const double half = reach / std::fabs(static_cast<double>(f.distortion[a]));
            const double centre = -static_cast<double>(f.location[a]);
            if (!std::isfinite(half) || !std::isfinite(centre - half) ||
                !std::isfinite(centre + half)) {
                return false;
            }
            low[a] = any ? std::min(low[a], centre - half) : centre - half;
            high[a] = any ? std::max(high[a], centre + half) : centre + half;
        }
        any = true;
    }
    return any;
}

void LBlob::InsidePoints(std::vector<std::array<double, 3>>& points) {
    points.clear();
    for (int n = 0; n < fields.Count(); ++n) {
        const LField& f = *fields[n];
        if (f.strength > 0.0f && !f.carves) {
            points.push_back({-static_cast<double>(f.location[0]),
                              -static_cast<double>(f.location[1]),
                              -static_cast<double>(f.location[2])});
        }
    }
}

void LBlob::OutsidePoints(std::vector<std::array<double, 3>>& points) {
    points.clear();
    for (int n = 0; n < fields.Count(); ++n) {
        const LField& f = *fields[n];
        if (f.carves) {
            points.push_back({-static_cast<double>(f.location[0]),
                              -static_cast<double>(f.location[1]),
                              -static_cast<double>(f.location[2])});
        }
    }
}

bool LBlob::Carves() const {
    for (int n = 0; n < fields.Count(); ++n) {
        if (fields[n]->carves) {
            return true;
        }
    }
    return false;
}

bool LBlob::UniformColour(std::uint32_t& colour) {
    colour = fields.Count() > 0 ? fields[0]->colour : kDefaultFieldColour;
    for (int n = 1; n < fields.Count(); ++n) {
        if (fields[n]->colour != colour) {
            return false;
        }
    }
    return true;
}

namespace {

// The coefficient of each field in the expanded sum, in the order of the fields.
template <typename Field> double NextCoefficient(const Field& f, double& product) {
    if (f.carves) {
        return -product * f.strength;
    }
    product *= f.strength;
    return product;
}

} // namespace

std::uint32_t LBlob::ColourAt(double x, double y, double z) {
    const float fx = static_cast<float>(x), fy = static_cast<float>(y), fz = static_cast<float>(z);
    std::uint32_t colour = 0;
    ColoursAt(&fx, &fy, &fz, &colour, 1);
    return colour;
}

double LBlob::ValueCost() const {
    return std::max(1.0, static_cast<double>(fields.Count()));
}

void LBlob::Describe(std::string& out) {
    // "%4.2f" in the C conventions, whatever the locale.
    auto triple = [](const float* v) {
        return FormatFixed(v[0], 2, 4) + "," + FormatFixed(v[1], 2, 4) + "," +
               FormatFixed(v[2], 2, 4);
    };
    out = "Blob\t" + std::to_string(fields.Count()) + "(F)\t" + (shown != 0 ? "[Show]" : "[Hide]") +
          "\tT<" + triple(translation) + "> A<" + triple(angles) + ">";
}

namespace {

// fieldAt(n) gives field n, an LField or its packed copy: both give the same doubles.
// Without carving fields the sum is the plain nested one, with not one operation more.
template <bool withCarving, typename FieldAt>
double SumOfFields(int count, FieldAt fieldAt, double x, double y, double z) {
    double sum = 0.0;
    for (int n = count - 1; n >= 0; --n) {
        const auto& f = fieldAt(n);
        const double dx = (x + f.location[0]) * f.distortion[0];
        const double dy = (y + f.location[1]) * f.distortion[1];
        const double dz = (z + f.location[2]) * f.distortion[2];
        const double r2 = dx * dx + dy * dy + dz * dz;
        if constexpr (withCarving) {
            if (f.carves) {
                sum = sum - f.strength * (1.0 / std::max(r2, 0.000001));
                continue;
            }
        }
        sum = f.strength * (sum + 1.0 / std::max(r2, 0.000001));
    }
    return sum;
}

} // namespace

double LBlob::Value(double x, double y, double z) {
    // While polygonizer runs last, every value comes from the same copy of the fields.
    if (fieldsPacked) {
        auto packed = [this](int n) -> const PackedField& { return packedFields[n]; };
        const int count = static_cast<int>(packedFields.size());
        return threshold - (packedCarving ? SumOfFields<true>(count, packed, x, y, z)
                                          : SumOfFields<false>(count, packed, x, y, z));
    }
    auto field = [this](int n) -> const LField& { return *fields[n]; };
    return threshold - (Carves() ? SumOfFields<true>(fields.Count(), field, x, y, z)
                                 : SumOfFields<false>(fields.Count(), field, x, y, z));
}

namespace {

// Points side by side, one per lane; the compiler keeps every lane's arithmetic that of the
// scalar code (no fused multiply-add: the file is built with -ffp-contract=off). The lanes
// are only passed between functions of this file, so their calling convention does not
// matter.
template <int width> struct LanesOf {
    typedef double Type __attribute__((vector_size(8 * width)));
};
template <int width> using Lanes = typename LanesOf<width>::Type;
constexpr int kWidest = 8;
constexpr int kGroups = 2; // sums in flight: each field's step of a sum waits on the last
constexpr int kBlock = kWidest * kGroups;

template <int width> Lanes<width> Splat(double v) {
    Lanes<width> lanes = {};
    return lanes + v;
}

// Up to width x groups points, the spare lanes of the last group repeating a point.
template <int width, int groups, bool withCarving>
__attribute__((always_inline)) inline void
GroupValues(const PackedField* fields, int fieldCount, double threshold, const double* x,
            const double* y, const double* z, double* values, int points) {
    using L = Lanes<width>;
    L px[groups], py[groups], pz[groups], sum[groups];
    for (int g = 0; g < groups; ++g) {
        for (int l = 0; l < width; ++l) {
            const int n = std::min(width * g + l, points - 1);
            px[g][l] = x[n];
            py[g][l] = y[n];
            pz[g][l] = z[n];
        }
        sum[g] = Splat<width>(0.0);
    }
    const L floor = Splat<width>(0.000001);
    for (int n = fieldCount - 1; n >= 0; --n) {
        const PackedField& f = fields[n];
        const L lx = Splat<width>(f.location[0]), ly = Splat<width>(f.location[1]);
        const L lz = Splat<width>(f.location[2]);
        const L sx = Splat<width>(f.distortion[0]), sy = Splat<width>(f.distortion[1]);
        const L sz = Splat<width>(f.distortion[2]);
        const L strength = Splat<width>(f.strength);
        for (int g = 0; g < groups; ++g) {
            const L dx = (px[g] + lx) * sx;
            const L dy = (py[g] + ly) * sy;
            const L dz = (pz[g] + lz) * sz;
            const L r2 = dx * dx + dy * dy + dz * dz;
            if constexpr (withCarving) {
                if (f.carves != 0.0) {
                    sum[g] = sum[g] - strength * (1.0 / (r2 < floor ? floor : r2));
                    continue;
                }
            }
            sum[g] = strength * (sum[g] + 1.0 / (r2 < floor ? floor : r2));
        }
    }
    for (int p = 0; p < points; ++p) {
        values[p] = threshold - sum[p / width][p % width];
    }
}

// Up to kBlock points, in lanes no wider than they fill: a division costs a wide register
// about twice the time of a narrow one, and the walk often asks for one or two points. With
// AVX-512 a group of eight is one register; with AVX, two; without, four. All round every
// operation alike, so the result does not depend on the processor.
template <bool withCarving>
__attribute__((always_inline)) inline void
AnyBlockValues(const PackedField* fields, int fieldCount, double threshold, const double* x,
               const double* y, const double* z, double* values, int points) {
    if (points <= 2) {
        GroupValues<2, 1, withCarving>(fields, fieldCount, threshold, x, y, z, values, points);
    } else if (points <= 4) {
        GroupValues<4, 1, withCarving>(fields, fieldCount, threshold, x, y, z, values, points);
    } else if (points <= kWidest) {
        GroupValues<kWidest, 1, withCarving>(fields, fieldCount, threshold, x, y, z, values,
                                             points);
    } else {
        GroupValues<kWidest, kGroups, withCarving>(fields, fieldCount, threshold, x, y, z, values,
                                                   points);
    }
}

__attribute__((target_clones("avx512f", "avx", "default"))) void
BlockValues(const PackedField* fields, int fieldCount, double threshold, const double* x,
            const double* y, const double* z, double* values, int points) {
    AnyBlockValues<false>(fields, fieldCount, threshold, x, y, z, values, points);
}

__attribute__((target_clones("avx512f", "avx", "default"))) void
CarvingBlockValues(const PackedField* fields, int fieldCount, double threshold, const double* x,
                   const double* y, const double* z, double* values, int points) {
    AnyBlockValues<true>(fields, fieldCount, threshold, x, y, z, values, points);
}

} // namespace

void LBlob::Values(const double* x, const double* y, const double* z, double* values, int count) {
    if (count == 1) {
        // One point: the scalar code spares the lanes' broadcasts and wide divisions.
        values[0] = Value(x[0], y[0], z[0]);
        return;
    }
    if (!fieldsPacked) {
        // Called outside a polygonization: a copy of the fields for this call alone.
        RunsBegin();
        Values(x, y, z, values, count);
        RunsEnd();
        return;
    }
    const int fieldCount = static_cast<int>(packedFields.size());
    for (int n = 0; n < count; n += kBlock) {
        if (packedCarving) {
            CarvingBlockValues(packedFields.data(), fieldCount, threshold, x + n, y + n, z + n,
                               values + n, std::min(kBlock, count - n));
        } else {
            BlockValues(packedFields.data(), fieldCount, threshold, x + n, y + n, z + n, values + n,
                        std::min(kBlock, count - n));
        }
    }
}

namespace {

// The blend of the colours for up to kWidest points side by side (see ColourAt in blob.h):
// per lane, the weighted channels and the weights' sum of the adding terms and of the
// others.
template <int width>
__attribute__((always_inline)) inline void
GroupColours(const PackedField* fields, const PackedColour* colours, int fieldCount,
             std::uint32_t fallback, const float* x, const float* y, const float* z,
             std::uint32_t* out, int points) {
    using L = Lanes<width>;
    L px, py, pz;
    for (int l = 0; l < width; ++l) {
        const int n = std::min(l, points - 1);
        px[l] = x[n];
        py[l] = y[n];
        pz[l] = z[n];
    }
    L adding[4], other[4];
    for (int ch = 0; ch < 4; ++ch) {
        adding[ch] = Splat<width>(0.0);
        other[ch] = Splat<width>(0.0);
    }
    const L floor = Splat<width>(0.000001);
    for (int n = 0; n < fieldCount; ++n) {
        const PackedField& f = fields[n];
        const PackedColour& c = colours[n];
        const L dx = (px + f.location[0]) * f.distortion[0];
        const L dy = (py + f.location[1]) * f.distortion[1];
        const L dz = (pz + f.location[2]) * f.distortion[2];
        L r2 = dx * dx + dy * dy + dz * dz;
        r2 = r2 < floor ? floor : r2;
        const L weight = c.squaredCoefficient / (r2 * r2); // the term, squared
        L* sums = c.adds != 0.0 ? adding : other;
        sums[0] += weight * c.rgb[0];
        sums[1] += weight * c.rgb[1];
        sums[2] += weight * c.rgb[2];
        sums[3] += weight;
    }
    // Where no term adds, every term weighs.
    const L zero = Splat<width>(0.0);
    const auto anyAdds = adding[3] > zero;
    L mean[3];
    const L total = anyAdds ? adding[3] : adding[3] + other[3];
    const L inverse = 1.0 / total;
    for (int ch = 0; ch < 3; ++ch) {
        mean[ch] = (anyAdds ? adding[ch] : adding[ch] + other[ch]) * inverse;
    }
    for (int p = 0; p < points; ++p) {
        if (!(total[p] > 0.0) || !std::isfinite(total[p])) {
            out[p] = fallback;
            continue;
        }
        std::uint32_t colour = 0;
        for (int ch = 0; ch < 3; ++ch) {
            const double v = mean[ch][p];
            // In 0 to 255 by the weights; the test keeps a NaN from an overflowed sum out.
            const double channel = v >= 0.0 ? (v <= 255.0 ? v : 255.0) : 0.0;
            colour = colour << 8 | static_cast<std::uint32_t>(channel + 0.5);
        }
        out[p] = colour;
    }
}

__attribute__((target_clones("avx512f", "avx", "default"))) void
BlockColours(const PackedField* fields, const PackedColour* colours, int fieldCount,
             std::uint32_t fallback, const float* x, const float* y, const float* z,
             std::uint32_t* out, int points) {
    if (points <= 2) {
        GroupColours<2>(fields, colours, fieldCount, fallback, x, y, z, out, points);
    } else if (points <= 4) {
        GroupColours<4>(fields, colours, fieldCount, fallback, x, y, z, out, points);
    } else {
        GroupColours<kWidest>(fields, colours, fieldCount, fallback, x, y, z, out, points);
    }
}

} // namespace

void LBlob::ColoursAt(const float* x, const float* y, const float* z, std::uint32_t* colours,
                      int count) {
    if (fields.Count() == 0) {
        std::fill(colours, colours + count, kDefaultFieldColour);
        return;
    }
    if (!fieldsPacked) {
        RunsBegin();
        ColoursAt(x, y, z, colours, count);
        RunsEnd();
        return;
    }
    const int fieldCount = static_cast<int>(packedFields.size());
    for (int n = 0; n < count; n += kWidest) {
        BlockColours(packedFields.data(), packedColours.data(), fieldCount, fields[0]->colour,
                     x + n, y + n, z + n, colours + n, std::min(kWidest, count - n));
    }
}

void LBlob::RunsBegin() {
    packedFields.clear();
    packedColours.clear();
    packedCarving = false;
    double product = 1.0;
    for (int n = 0; n < fields.Count(); ++n) {
        const LField& f = *fields[n];
        PackedField packed = {};
        for (int a = 0; a < 3; ++a) {
            packed.location[a] = f.location[a];
            packed.distortion[a] = f.distortion[a];
        }
        packed.strength = f.strength;
        packed.carves = f.carves ? 1.0 : 0.0;
        packedCarving = packedCarving || f.carves;
        packedFields.push_back(packed);
        const double coefficient = NextCoefficient(f, product);
        packedColours.push_back(
            {coefficient * coefficient,
             {static_cast<double>((f.colour >> 16) & 0xFF),
              static_cast<double>((f.colour >> 8) & 0xFF), static_cast<double>(f.colour & 0xFF)},
             coefficient > 0.0 ? 1.0 : 0.0});
    }
    fieldsPacked = true;
}

void LBlob::RunsEnd() {
    fieldsPacked = false;
}

LField* LBlob::AddField(std::unique_ptr<LField> field) {
    field->owner = this;
    LField* added = field.get();
    fields.Append(std::move(field));
    UpdateStrengthSum();
    return added;
}

LField* LBlob::AddField(float lx, float ly, float lz, float strength, float dx, float dy, float dz,
                        std::uint32_t colour, bool carves) {
    auto field = std::make_unique<LField>();
    field->location[0] = lx;
    field->location[1] = ly;
    field->location[2] = lz;
    field->strength = strength;
    field->distortion[0] = dx;
    field->distortion[1] = dy;
    field->distortion[2] = dz;
    field->colour = colour;
    field->carves = carves;
    return AddField(std::move(field));
}

std::unique_ptr<LField> LBlob::RemoveField(const LField* field) {
    for (int n = 0; n < fields.Count(); ++n) {
        if (fields[n].get() == field) {
            std::unique_ptr<LField> removed = std::move(fields[n]);
            fields.RemoveAt(n);
            removed->owner = nullptr;
            UpdateStrengthSum();
            return removed;
        }
    }
    return nullptr;
}

void LBlob::UpdateStrengthSum() {
    float sum = 0.0f;
    for (int n = 0; n < fields.Count(); ++n) {
        sum += fields[n]->strength;
    }
    strengthSum = sum;
}

std::unique_ptr<LBlob> MakeDefaultBlob() {
    auto blob = std::make_unique<LBlob>(6.0f);
    blob->AddField(0.64f, 0.09f, -0.39f, 1.0f, 1.0f, 1.0f, 1.0f);
    blob->AddField(-0.71f, 1.03f, 0.02f, 1.2f, 1.0f, 1.0f, 1.0f);
    blob->AddField(0.02f, 0.49f, -0.51f, 1.2f, 1.0f, 0.4f, 0.4f);
    blob->AddField(1.0f, 1.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f);
    blob->AddField(0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f);
    return blob;
}
