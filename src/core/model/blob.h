#pragma once
// A blob: fields whose combined influence minus the threshold is the field function; its
// surface is where that function is 0.

#include "core/model/field.h"
#include "core/model/grow_list.h"
#include "core/model/object.h"
#include "core/model/volume_space.h"

#include <memory>
#include <vector>

// A field's numbers as the lane-wise Values reads them: in double precision, one cache line.
struct alignas(64) PackedField {
    double location[3];
    double distortion[3];
    double strength;
    double carves; // 1 for a carving field, 0 otherwise
};

// A field's coefficient in the expanded sum, squared, and its colour's channels, as the
// colour blend reads them; kept beside the packed fields.
struct PackedColour {
    double squaredCoefficient;
    double rgb[3];
    double adds; // 1 when the coefficient is positive, 0 otherwise
};

class LBlob : public LObject, public VolumeSpace {
public:
    explicit LBlob(float threshold);
    ~LBlob() override;

    void Initialize() override; // triangle set with growth step 5000, name "Blob"
    // The surface set aside by ClearTriangles comes back when the new one is not whole
    // (over budget, cancelled, out of storage), so the model keeps its last surface; the
    // volume values it was made with come back with it, and the storage of the failed
    // run goes.
    void Tessellate() override;
    void ClearTriangles() override;
    void Describe(std::string& out) override;
    // Fields from the last added to the first: sum = strength x (sum + kernel), the
    // kernel 1 / max(r^2, 1e-6) of the distortion-scaled offset; returns threshold - sum.
    //
    // Carving: a carving field's step is sum = sum - strength x kernel instead. Its term
    // is taken away from the sum at its place in the order: the strengths of the adding
    // fields before it still scale it, and its own strength scales nothing after it. A
    // carving field of positive strength therefore lowers the sum most at its centre and
    // less with distance, making a smooth dent where it meets the surface, a groove along a
    // row of them, and a hollow about it inside the matter when it is weak enough not to
    // reach the surface. A blob without carving fields keeps the sum above exactly.
    double Value(double x, double y, double z) override;
    // The same operations in the same order for every point, several points side by side.
    void Values(const double* x, const double* y, const double* z, double* values,
                int count) override;
    // Where the sum can reach the threshold: each positive term w k of the sum is at least
    // threshold / m somewhere inside (m positive terms), which bounds its scaled distance.
    bool SurfaceCover(double low[3], double high[3]) override;
    // The centres of the adding fields with positive strength, in the order of the fields.
    void InsidePoints(std::vector<std::array<double, 3>>& points) override;
    // The centres of the carving fields, where hollows are looked for.
    void OutsidePoints(std::vector<std::array<double, 3>>& points) override;

    // Colour blending. Expanded, the sum is a plain sum of one term per field, c_n x k_n:
    // c_n is the product of the strengths of the adding fields up to field n (its own
    // included), or for a carving field minus that product before it times its own
    // strength. The colour at a point is the mean of the fields' colours, channel by
    // channel, each weighted by the square of its field's term there where the term adds
    // (is positive): a field's colour rules near its centre and gives way smoothly where
    // another field's term grows. Terms that take matter away weigh nothing; where no term
    // adds, all terms weigh by their squares; where every term is 0, the first field's
    // colour holds.
    std::uint32_t ColourAt(double x, double y, double z) override;
    // ColourAt of many points, several side by side: the same colours.
    void ColoursAt(const float* x, const float* y, const float* z, std::uint32_t* colours,
                   int count) override;
    // True, with the colour, when every field has the same colour.
    bool UniformColour(std::uint32_t& colour) override;
    // Whether any field carves.
    bool Carves() const;
    // Every field adds a term to each value.
    double ValueCost() const override;

    // The blob takes the field, sets its owner and updates StrengthSum. Returns it.
    LField* AddField(std::unique_ptr<LField> field);
    LField* AddField(float lx, float ly, float lz, float strength, float dx, float dy, float dz,
                     std::uint32_t colour = kDefaultFieldColour, bool carves = false);
    void UpdateStrengthSum();
    // Gives up field (its owner cleared, StrengthSum updated); null when the blob does
    // not hold it. Later fields move down by one.
    std::unique_ptr<LField> RemoveField(const LField* field);

    int FieldCount() const { return fields.Count(); }
    LField* FieldAt(int index) const { return fields[index].get(); }
    float StrengthSum() const { return strengthSum; }

    // Picking in model coordinates, where a field is centred at (-lx, -ly, +lz).
    float PickRadius(const LField& f) const;
    // The field whose pick sphere the line meets with the centre nearest to the line's
    // point, or null; distance receives that distance.
    LField* PickField(const float line[6], float* distance) const;
    // The field whose centre is nearest to the line's point.
    LField* NearestField(const float line[6], float* distance) const;

    float threshold;

protected:
    void RunsBegin() override;
    void RunsEnd() override;

private:
    template <typename Accept>
    LField* NearestAccepted(const float line[6], float* distance, Accept accept) const;

    GrowList<std::unique_ptr<LField>> fields{5};
    // The fields in the form the lane-wise Values reads, kept while polygonizer runs last.
    std::vector<PackedField> packedFields;
    std::vector<PackedColour> packedColours;
    bool fieldsPacked = false;
    bool packedCarving = false; // some packed field carves
    float strengthSum = 0.0f;
    std::unique_ptr<FastObjectSet> lastSurface;
    // The volume values of the last whole surface.
    struct SurfaceVolume {
        int decompose;
        float cellSize;
        int bounds;
        float start[3];
    } surfaceVolume_{};
};

// The five fields and threshold every new work view starts its model with.
std::unique_ptr<LBlob> MakeDefaultBlob();
