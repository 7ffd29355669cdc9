// Text mesh files of a large surface are put by several threads at once: the bytes are the
// same as one processor writes them, line for line in order.

#include "core/model/blob.h"
#include "core/model/mesh_export.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string Text(const MeshExportPart& part, MeshExportFormat format, bool triangleList) {
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* memory = open_memstream(&buffer, &size);
    EXPECT_TRUE(triangleList ? WriteTriangleText(memory, {part})
                             : WriteMeshFile(memory, {part}, format, "test"));
    std::fclose(memory);
    std::string bytes(buffer, size);
    std::free(buffer);
    return bytes;
}

TEST(MeshText, SameBytesOnOneProcessorAndOnAll) {
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    if (CPU_COUNT(&all) < 2) {
        GTEST_SKIP() << "one processor only";
    }
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &all)) {
            CPU_SET(cpu, &one);
            break;
        }
    }
    // Some 90,000 vertices and 180,000 triangles: many blocks of lines for every thread.
    LBlob blob(6.0f);
    blob.AddField(0, 0, 0, 1, 1, 1, 1);
    blob.SetParameters(0, 0.006f, 400, 0, 0, 0);
    blob.Tessellate();
    ASSERT_GT(blob.triangles->Count(), 150000);
    const MeshExportPart part = MeshExportPartOf("Blob1", *blob.triangles);
    const struct {
        const char* name;
        MeshExportFormat format;
        bool triangleList;
    } cases[] = {{"obj", MeshExportFormat::Obj, false},
                 {"off", MeshExportFormat::Off, false},
                 {"triangle list", MeshExportFormat::Obj, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string onAll = Text(part, c.format, c.triangleList);
        ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
        const std::string onOne = Text(part, c.format, c.triangleList);
        ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
        EXPECT_GT(onOne.size(), 5'000'000u);
        EXPECT_TRUE(onAll == onOne) << "the text differs where several threads put it";
    }
}

} // namespace
