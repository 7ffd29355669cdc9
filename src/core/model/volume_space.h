#pragma once
// Polygonization parameters that every blob carries, and the field function they apply
// to. Field space is the frame of Value and of the polygonizer; triangles are stored in
// model coordinates, field space with z negated.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class FastObjectSet;

// What the last Polygonize found, for tests, the benchmark and pebble-tool.
struct PolygonizeReport {
    // empty, "can't find starting point", "aborted", "over budget" or "cancelled"
    std::string result;
    long long fieldEvaluations = 0;
    long long triangles = 0;
    int parts = 0;          // separate walks that gave triangles
    int bounds = 0;         // the lattice bound used, grown to cover the surface
    long long estimate = 0; // triangles foreseen from a coarse run; 0 when none was made
    long long cubesVisited = 0;
    int vertices = 0;
    long long storageBytes = 0; // the most the run's heap held at once
    bool outOfStorage = false;  // the heap ran out or the triangle list could not grow
    // The run did not give its whole surface (over budget, cancelled, out of storage): the
    // target holds only part of it.
    bool Incomplete() const {
        return outOfStorage || result == "aborted" || result == "over budget" ||
               result == "cancelled";
    }
};

// The most triangles one surface may have; a finer detail is refused with a message.
constexpr long long kSurfaceTriangleBudget = 20'000'000;
// The most work one surface may take, in terms of the field function (one field's term
// at one point; see ValueCost): about 20 s of one core. A surface of many fields reaches
// it long before the triangle budget, and is refused with a message as well.
constexpr double kSurfaceWorkBudget = 3e10;
// Field function values a run takes per triangle it makes, rounded up (8 to 9.5 measured,
// from a 12-field blob to 4000 scattered fields).
constexpr double kValuesPerTriangle = 10.0;

// Called every few thousand triangles of a long polygonization with the triangles so far
// and the number foreseen (0 when unknown); returns false to cancel the run. A run that
// reported progress ends with one call with triangles -1. The program installs one that
// shows progress with Cancel; an empty hook removes it.
using PolygonizeProgressHook = std::function<bool(long long triangles, long long expected)>;
void SetPolygonizeProgressHook(PolygonizeProgressHook hook);

class VolumeSpace {
public:
    virtual ~VolumeSpace() = default;

    // Stored in this order: decompose, cellSize, bounds, start.
    void SetParameters(int decompose, float cellSize, int bounds, float x, float y, float z);
    // Appends the triangles of this space's surface to target (the caller flushes it).
    // Polygonizations never overlap: a call made while one runs does nothing.
    void Polygonize(FastObjectSet& target);
    virtual double Value(double x, double y, double z);
    // The values at count points, each bit for bit what Value gives there; the polygonizer
    // asks for many independent points at once.
    virtual void Values(const double* x, const double* y, const double* z, double* values,
                        int count);
    // A field-space box outside which Value > 0 everywhere; false when none is known.
    virtual bool SurfaceCover(double low[3], double high[3]);
    // Points inside the surface where the search for parts of it begins, in order.
    virtual void InsidePoints(std::vector<std::array<double, 3>>& points);
    // Points outside the surface that matter may enclose (the centres of hollows), where
    // the search for inner parts begins, in order.
    virtual void OutsidePoints(std::vector<std::array<double, 3>>& points);
    // The surface colour (0xRRGGBB) at a field-space point.
    virtual std::uint32_t ColourAt(double x, double y, double z);
    // The colours of many points at once, at the precision of the triangles' vertices.
    virtual void ColoursAt(const float* x, const float* y, const float* z, std::uint32_t* colours,
                           int count);
    // True, with the colour, when the whole surface has one colour; the polygonizer then
    // colours no vertex of its own.
    virtual bool UniformColour(std::uint32_t& colour);
    // The work of one Value in terms (a blob's fields); the work budget and how often a
    // long run reports progress follow it.
    virtual double ValueCost() const;

    int decompose = 0; // nonzero: six tetrahedra per cube; 0: the cube table
    float cellSize = 0.37f;
    int bounds = 20;
    float start[3] = {0.0f, 0.0f, 0.0f};
    // Runs the polygonizer exactly as written: the lattice bound as given, one search from
    // start, one part, no budget. Otherwise the run mends what the walk alone gets wrong.
    bool literal = false;
    // Whether a mended run may grow the lattice bound to cover the surface; false keeps
    // bounds exactly as given.
    bool growBounds = true;

protected:
    // Called before a polygonization's runs and after them: while they last, the space's
    // field cannot change, so Values may work from a copy of it in a faster form.
    virtual void RunsBegin() {}
    virtual void RunsEnd() {}

private:
    // The cell size last refused, so that the refusal is said once; none after a surface.
    std::optional<float> refusedCell;
    // The last whole surface's triangles and the lattice they came from: a run on the same
    // lattice (a drag) sizes its storage from them when no estimate was made.
    long long lastTriangles = 0;
    float lastCell = 0.0f;
    int lastDecompose = 0;
};

const PolygonizeReport& LastPolygonizeReport();
