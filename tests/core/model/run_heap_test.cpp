#include "core/model/blob.h"
#include "core/model/message_hook.h"
#include "core/model/run_heap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

bool AllZero(const void* block, std::size_t bytes) {
    const auto* p = static_cast<const unsigned char*>(block);
    for (std::size_t n = 0; n < bytes; ++n) {
        if (p[n] != 0) {
            return false;
        }
    }
    return true;
}

TEST(RunHeap, AllocationsAreZeroedAlignedAndReusedAfterFree) {
    RunHeap heap;
    auto* a = static_cast<unsigned char*>(heap.Allocate(3, 20));
    auto* b = static_cast<unsigned char*>(heap.Allocate(1, 100000));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(a) % 16, 0u);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b) % 16, 0u);
    EXPECT_TRUE(AllZero(a, 60));
    EXPECT_TRUE(AllZero(b, 100000));
    std::memset(a, 0xAB, 60);
    heap.Free(a, 3, 20);
    auto* again = heap.Allocate(3, 20);
    EXPECT_EQ(again, a);
    EXPECT_TRUE(AllZero(again, 60));

    // A large block leaves the heap's reserve at once.
    const std::size_t before = heap.BytesReserved();
    heap.Free(b, 1, 100000);
    EXPECT_LT(heap.BytesReserved(), before - 100000 + 1);
    EXPECT_GE(heap.PeakBytesReserved(), before);
}

// Blocks a finished heap gave back come to the next heap cleared, small-block chunks and
// large blocks alike, whatever the last run left in them.
TEST(RunHeap, BlocksKeptFromAnEarlierHeapComeBackZeroed) {
    const std::size_t large = 300000;
    for (int round = 0; round < 2; ++round) {
        RunHeap heap;
        auto* big = static_cast<unsigned char*>(heap.Allocate(1, large));
        ASSERT_NE(big, nullptr);
        EXPECT_TRUE(AllZero(big, large)) << round;
        std::memset(big, 0xCD, large);
        for (int n = 0; n < 5000; ++n) {
            auto* small = static_cast<unsigned char*>(heap.Allocate(1, 48));
            ASSERT_NE(small, nullptr);
            ASSERT_TRUE(AllZero(small, 48)) << round << " " << n;
            std::memset(small, 0xEF, 48);
        }
    }
}

struct Messages {
    std::vector<std::pair<std::string, std::string>> seen;
    Messages() {
        SetModelMessageHook([this](const ModelMessage& message) {
            seen.emplace_back(message.Text(), message.caption);
        });
    }
    ~Messages() {
        SetModelMessageHook(nullptr);
        RunHeap::SetLimit(0);
    }
};

TEST(RunHeap, OverflowingRequestFailsWithTheMessage) {
    Messages messages;
    RunHeap heap;
    EXPECT_EQ(heap.Allocate(SIZE_MAX / 2, 4), nullptr);
    EXPECT_TRUE(heap.Failed());
    ASSERT_EQ(messages.seen.size(), 1u);
    EXPECT_EQ(messages.seen[0].first, "MOSSAlloc Heap Error");
    EXPECT_EQ(messages.seen[0].second, "Heap Error");
}

// Running out of run storage stops the run as if aborted: the user sees the message once,
// the blob keeps its last whole surface rather than the part delivered, and the next run
// works again. (A mended run hands its triangles over once they are all made, so one that
// runs out of storage has delivered fewer than a whole surface, often none.)
TEST(RunHeap, ExhaustedStorageStopsTheRunAndKeepsItsTriangles) {
    auto blob = MakeDefaultBlob();
    blob->cellSize = 0.1f;
    blob->Tessellate();
    // A retessellation on the same lattice sizes its storage from the last surface, so the
    // limit below is taken from one.
    blob->ClearTriangles();
    blob->Tessellate();
    const int fullCount = blob->triangles->Count();
    const long long fullStorage = LastPolygonizeReport().storageBytes;
    ASSERT_GT(fullCount, 0);
    {
        Messages messages;
        RunHeap::SetLimit(static_cast<std::size_t>(fullStorage) * 9 / 10);
        blob->ClearTriangles();
        blob->Tessellate();
        EXPECT_EQ(blob->triangles->Count(), fullCount);
        EXPECT_EQ(LastPolygonizeReport().result, "aborted");
        EXPECT_LT(LastPolygonizeReport().triangles, fullCount);
        EXPECT_TRUE(LastPolygonizeReport().outOfStorage);
        ASSERT_EQ(messages.seen.size(), 1u);
        EXPECT_EQ(messages.seen[0].first, "MOSSAlloc Heap Error");
        EXPECT_EQ(messages.seen[0].second, "Heap Error");

        RunHeap::SetLimit(1000); // not even the tables fit
        FastObjectSet direct(5000);
        blob->Polygonize(direct);
        EXPECT_EQ(direct.Count(), 0);
        EXPECT_EQ(LastPolygonizeReport().result, "aborted");
        blob->ClearTriangles();
        blob->Tessellate();
        EXPECT_EQ(blob->triangles->Count(), fullCount);
    }
    blob->ClearTriangles();
    blob->Tessellate();
    EXPECT_EQ(blob->triangles->Count(), fullCount);
    EXPECT_EQ(LastPolygonizeReport().result, "");
    EXPECT_FALSE(LastPolygonizeReport().outOfStorage);
}

// Storage per cube visited stays within a narrow band while the number of cubes grows
// ninefold: a run's storage is linear in the cubes it visits. (Below a few thousand cubes
// the table pages and the first blocks dominate.)
TEST(RunHeap, RunStorageGrowsLinearlyWithCubesVisited) {
    double lowest = 1e30, highest = 0;
    long long fewest = 0, most = 0;
    for (float radius : {0.8f, 1.6f, 2.4f}) {
        LBlob blob(6.0f);
        blob.AddField(0, 0, 0, 6.0f * radius * radius, 1, 1, 1);
        blob.SetParameters(0, 0.05f, 100, 0, 0, 0);
        blob.Tessellate();
        const PolygonizeReport& report = LastPolygonizeReport();
        const double perCube =
            static_cast<double>(report.storageBytes) / static_cast<double>(report.cubesVisited);
        lowest = std::min(lowest, perCube);
        highest = std::max(highest, perCube);
        fewest = fewest == 0 ? report.cubesVisited : std::min(fewest, report.cubesVisited);
        most = std::max(most, report.cubesVisited);
    }
    EXPECT_GT(most, 8 * fewest);
    EXPECT_GT(lowest, 40.0); // a surface cube holds about a vertex and two triangles
    EXPECT_LT(highest, 1.5 * lowest);
}

} // namespace
