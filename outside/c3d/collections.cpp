// Collections of groups, groups of patches, patches of facets.
#include "library.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace c3d {

// Keeps the process-wide library's groups behind numbered handles and builds the byte-laid-out
// collections that list them. A group's handle is its position in `groups` plus one. Removing a
// group empties its slot and queues the handle for reuse, so handles stay stable while others come
// and go. Collections are plain heap blocks: an int16 count, then one int32 handle per slot.
// `_NEWPATCH` copies caller points and facet records into a shared `Patch`, `_CLONECOLLECTION`
// copies groups while sharing their patches, and `_DISPOSECOLLECTION` removes each listed group
// before freeing the block.
Library& TheLibrary()
{
    // A function-local static is built on first use, giving one library for the whole process.
    static Library library;
    return library;
}

Group* FindGroup(C3DHandle handle)
{
    auto& groups = TheLibrary().groups;
    // Handle 0, a handle past the end and a handle whose slot was emptied by RemoveGroup all give
    // null.
    if (handle == 0 || handle > groups.size() || !groups[handle - 1])
        return nullptr;
    return &*groups[handle - 1];
}

C3DHandle AddGroup(Group group)
{
    Library& library = TheLibrary();
    // The most recently freed handle is reused first: with groups 1..3 alive and 2 removed, the
    // next AddGroup returns 2, not 4.
    if (!library.freeGroups.empty()) {
        C3DHandle handle = library.freeGroups.back();
        library.freeGroups.pop_back();
        library.groups[handle - 1] = std::move(group);
        return handle;
    }
    library.groups.emplace_back(std::move(group));
    return static_cast<C3DHandle>(library.groups.size());
}

void RemoveGroup(C3DHandle handle)
{
    if (!FindGroup(handle))
        return;
    Library& library = TheLibrary();
    // The slot is emptied rather than erased, so every later group keeps its handle.
    library.groups[handle - 1].reset();
    library.freeGroups.push_back(handle);
}

Colour ColourOf(const std::int16_t words[3])
{
    // A negative first word means no colour: the default Colour has none set.
    if (words[0] < 0)
        return {};
    auto channel = [](std::int16_t word) {
        // Each word is clamped to 0..510 and halved: 300 gives 150, 600 gives 255, -5 gives 0.
        int value = word < 0 ? 0 : word > 510 ? 510 : word;
        return static_cast<std::uint8_t>(value / 2);
    };
    return {false, channel(words[0]), channel(words[1]), channel(words[2])};
}

namespace {

int GroupCount(const std::byte* collection)
{
    return LoadInt16(collection);
}
C3DHandle GroupAt(const std::byte* collection, int i)
{
    return static_cast<C3DHandle>(LoadInt32(collection + CollectionGroups + 4 * std::size_t(i)));
}

} // namespace

namespace internal {

std::vector<FacetView> GroupFacets(C3DHandle handle)
{
    std::vector<FacetView> views;
    const Group* group = FindGroup(handle);
    if (!group)
        return views;
    for (const auto& patch : group->patches)
        for (const Facet& facet : patch->facets) {
            FacetView view;
            for (std::int16_t v : facet.vertices) {
                // _NEWPATCH keeps only facets whose indexes are all within the patch's points.
                const Vector& p = patch->points[static_cast<std::size_t>(v)];
                C3DPoint point;
                _SETPT3D(&point, ToFixed(p.x), ToFixed(p.y), ToFixed(p.z));
                view.points.push_back(point);
            }
            // Both colours come from the facet's patch, so every facet of one patch reports the
            // same words.
            std::memcpy(view.fill, patch->fill, sizeof view.fill);
            std::memcpy(view.frame, patch->frame, sizeof view.frame);
            views.push_back(view);
        }
    return views;
}

std::size_t LiveGroups()
{
    const Library& library = TheLibrary();
    // Emptied slots stay in `groups`, so subtracting the free handles leaves the number of groups
    // alive.
    return library.groups.size() - library.freeGroups.size();
}

} // namespace internal

} // namespace c3d

using namespace c3d;

MODULE_EXPORT void _INIT3D(SHORT)
{
    // Camera, matrices, context, back references and the depth pass are reset; groups and the last
    // drawing's cache are left as they are.
    win::CallExport("C3D", __func__, [&] {
        Library& library = TheLibrary();
        library.matrices = {};
        library.camera = {};
        library.centreX = library.centreY = 0;
        library.dc = HDC();
        library.backReferencesOn = false;
        library.backReferences.clear();
        library.depthPass = false;
        library.pending.clear();
        library.interrupt = nullptr;
    });
}

MODULE_EXPORT void _SET3DINTERRUPT(SHORT, SHORT (*interrupt)())
{
    TheLibrary().interrupt = interrupt;
}

MODULE_EXPORT std::byte* _NEWCOLLECTION(SHORT groups)
{
    if (groups < 0)
        return nullptr;
    // calloc zeroes the block, so every slot starts as handle 0, meaning none.
    auto* collection = static_cast<std::byte*>(std::calloc(CollectionSize(groups), 1));
    if (collection)
        StoreInt16(collection, groups);
    return collection;
}

MODULE_EXPORT C3DHandle _NEWGROUP(SHORT)
{
    return win::CallExport("C3D", __func__, C3DHandle(0), [&] { return AddGroup(Group{}); });
}

MODULE_EXPORT SHORT _MAKEPOLYFACET(void* record, SHORT vertexCount, const SHORT* vertices,
                                   const C3DPoint* points)
{
    if (!record || !vertices || !points || vertexCount < 1 || vertexCount > MaxFacetVertices)
        return 0;
    auto* at = static_cast<std::byte*>(record);
    std::memset(at, 0, FacetRecordSize);
    StoreInt16(at + facet::VertexCount, vertexCount);
    // The normal by Newell's sums, so that a polygon that is not quite flat
    // still has one.
    Vector normal;
    for (int i = 0; i < vertexCount; ++i) {
        // On a negative index the record stays zeroed past the entries already written, and 0 is
        // returned.
        if (vertices[i] < 0)
            return 0;
        StoreInt16(at + facet::Vertices + 2 * std::size_t(i), vertices[i]);
        Vector a = FromPoint(points[vertices[i]]);
        // The modulo closes the polygon: with 3 vertices, i = 2 pairs vertex 2 with vertex 0.
        Vector b = FromPoint(points[vertices[(i + 1) % vertexCount]]);
        normal.x += (a.y - b.y) * (a.z + b.z);
        normal.y += (a.z - b.z) * (a.x + b.x);
        normal.z += (a.x - b.x) * (a.y + b.y);
    }
    normal = Normalized(normal);
    StoreInt32(at + facet::Normal, ToFixed(normal.x));
    StoreInt32(at + facet::Normal + 4, ToFixed(normal.y));
    StoreInt32(at + facet::Normal + 8, ToFixed(normal.z));
    return 1;
}

MODULE_EXPORT SHORT _NEWPATCH(C3DHandle handle, SHORT, SHORT pointCount, const C3DPoint* points,
                              SHORT facetCount, const void* facets, const void* attributes,
                              const C3DMatrix* matrix)
{
    return win::CallExport("C3D", __func__, SHORT(1), [&]() -> SHORT {
        Group* group = FindGroup(handle);
        // Any bad argument reports failure as 1 and adds no patch; 0 means success.
        if (!group || pointCount < 0 || facetCount < 0 || (pointCount > 0 && !points) ||
            (facetCount > 0 && !facets))
            return 1;
        auto patch = std::make_shared<Patch>();
        patch->points.reserve(static_cast<std::size_t>(pointCount));
        for (int i = 0; i < pointCount; ++i) {
            Vector p = FromPoint(points[i]);
            patch->points.push_back(matrix ? Transform(*matrix, p) : p);
        }
        const auto* records = static_cast<const std::byte*>(facets);
        for (int f = 0; f < facetCount; ++f) {
            const std::byte* record = records + FacetRecordSize * std::size_t(f);
            int count = LoadInt16(record + facet::VertexCount);
            // A record with a bad count is skipped, so later facets move up one index in the
            // group.
            if (count < 1 || count > MaxFacetVertices)
                continue;
            Facet made;
            bool inside = true;
            for (int i = 0; i < count; ++i) {
                std::int16_t v = LoadInt16(record + facet::Vertices + 2 * std::size_t(i));
                // One index outside the points drops the whole facet.
                inside = inside && v >= 0 && v < pointCount;
                made.vertices.push_back(v);
            }
            if (!inside)
                continue;
            made.normal = {FromFixed(LoadInt32(record + facet::Normal)),
                           FromFixed(LoadInt32(record + facet::Normal + 4)),
                           FromFixed(LoadInt32(record + facet::Normal + 8))};
            if (matrix) {
                // The transformed origin is subtracted so the matrix's translation row does not
                // shift the normal, which is a direction.
                Vector origin = Transform(*matrix, {});
                made.normal = Normalized(Transform(*matrix, made.normal) - origin);
            }
            patch->facets.push_back(std::move(made));
        }
        // Without attributes, the colour words stay 0, which ColourOf reads as black, not as none.
        if (attributes) {
            const auto* at = static_cast<const std::byte*>(attributes);
            for (int i = 0; i < 3; ++i) {
                patch->fill[i] = LoadInt16(at + attributes::Fill + 2 * std::size_t(i));
                patch->frame[i] = LoadInt16(at + attributes::Frame + 2 * std::size_t(i));
            }
        }
        group->patches.push_back(std::move(patch));
        return 0;
    });
}

MODULE_EXPORT SHORT _CLONECOLLECTION(std::byte** collection)
{
    return win::CallExport("C3D", __func__, SHORT(1), [&]() -> SHORT {
        if (!collection || !*collection)
            return 1;
        const std::byte* original = *collection;
        int count = GroupCount(original);
        std::byte* copy = _NEWCOLLECTION(static_cast<SHORT>(count));
        if (!copy)
            return 1;
        for (int i = 0; i < count; ++i) {
            const Group* group = FindGroup(GroupAt(original, i));
            // Copying the Group copies its vector of shared pointers: the clone gets its own
            // handle, but the patches are shared. A missing group leaves slot 0.
            C3DHandle handle = group ? AddGroup(*group) : 0;
            StoreInt32(copy + CollectionGroups + 4 * std::size_t(i), static_cast<std::int32_t>(handle));
        }
        *collection = copy;
        return 0;
    });
}

MODULE_EXPORT void _DISPOSECOLLECTION(std::byte* collection)
{
    if (!collection)
        return;
    // RemoveGroup ignores 0 and stale handles. A clone's groups have their own handles, so
    // disposing one collection leaves its clone intact.
    for (int i = 0; i < GroupCount(collection); ++i)
        RemoveGroup(GroupAt(collection, i));
    std::free(collection);
}
