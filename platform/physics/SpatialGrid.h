// The broad phase: a uniform grid hashed into a bucket table, rebuilt in place from a list of boxes.
// A query visits the items whose cells it touches (an item may come up more than once; callers keep
// a stamp); one by box visits only the items whose own box meets it, which it finds in the bucket
// itself, without looking anything up. Items spanning too many cells sit in a short list every query
// visits.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <limits>
#include <vector>

#include "platform/physics/Bounds.h"

namespace platform {

struct CellRange {
    glm::ivec3 lo{0};
    glm::ivec3 hi{-1};
    bool operator==(const CellRange&) const = default;
};

class SpatialGrid {
  public:
    static constexpr int64_t kMaxCellsPerItem = 64;

    explicit SpatialGrid(float cellSize = 4.0f) { SetCellSize(cellSize); }
    void SetCellSize(float size);
    float CellSize() const { return cellSize_; }

    CellRange CellsOf(const Bounds& b) const {
        CellRange r;
        for (int axis = 0; axis < 3; ++axis) {
            r.lo[axis] = CellCoordinate(b.min[axis]);
            r.hi[axis] = std::max(r.lo[axis], CellCoordinate(b.max[axis]));
        }
        return r;
    }
    static int64_t CellCount(const CellRange& r);

    // Items are (id, cells, box); the vectors keep their capacity between builds.
    static constexpr Bounds kEverywhere{glm::vec3(-std::numeric_limits<float>::infinity()),
                                        glm::vec3(std::numeric_limits<float>::infinity())};
    void Clear();
    void Add(uint32_t id, const CellRange& cells, const Bounds& box = kEverywhere);
    void Build();

    template <class F>
    void Query(const CellRange& cells, F&& visit) const {
        Visit(
            cells, [](const Bounds&) { return true; }, visit);
    }
    template <class F>
    void Query(const Bounds& box, F&& visit) const {
        Visit(
            CellsOf(box), [&box](const Bounds& b) { return b.Intersects(box); }, visit);
    }
    // The items along a ray whose boxes it meets within `limit`, nearest stretch of cells first; the
    // visitor may lower `limit` as it finds hits. False, with nothing visited, when the ray
    // is too long (or not finite) to walk cell by cell: the caller then looks at everything.
    static constexpr int kMaxRayStretches = 256;
    template <class F>
    bool QueryRay(glm::vec3 origin, glm::vec3 direction, const float& limit, F&& visit) const;

  private:
    // Far enough for any road; keeps NaN and huge coordinates from overflowing the cell maths.
    static constexpr float kCellLimit = 1 << 28;
    int CellCoordinate(float v) const {
        float c = v * inverseCell_;
        if (!(c > -kCellLimit)) c = -kCellLimit;
        if (!(c < kCellLimit)) c = kCellLimit;
        int i = int(c);
        return i - (c < float(i));  // floor
    }

    struct Item {
        uint32_t id;
        CellRange cells;
        Bounds box;
    };
    struct Entry {
        Bounds box;
        uint32_t id;
    };
    template <class Keep, class F>
    void Visit(const CellRange& cells, Keep&& keep, F&& visit) const;
    // Cells side by side along x share neighbouring buckets, so a query reads each row of its box
    // from one stretch of memory.
    uint32_t Bucket(int x, int y, int z) const {
        uint32_t h = uint32_t(y) * 19349663u ^ uint32_t(z) * 83492791u;
        return (h + uint32_t(x)) & mask_;
    }

    float cellSize_ = 4;
    float inverseCell_ = 0.25f;
    uint32_t mask_ = 0;
    std::vector<Item> items_;
    std::vector<Entry> large_;
    std::vector<uint32_t> starts_;  // bucket b holds entries_[starts_[b], starts_[b + 1])
    std::vector<Entry> entries_;
};

template <class Keep, class F>
void SpatialGrid::Visit(const CellRange& cells, Keep&& keep, F&& visit) const {
    for (const Entry& e : large_)
        if (keep(e.box)) visit(e.id);
    if (entries_.empty()) return;
    if (CellCount(cells) > kMaxCellsPerItem) {
        // A huge query box: walking its cells would cost more than walking every item.
        for (const Item& item : items_)
            if (CellCount(item.cells) <= kMaxCellsPerItem && keep(item.box)) visit(item.id);
        return;
    }
    for (int z = cells.lo.z; z <= cells.hi.z; ++z)
        for (int y = cells.lo.y; y <= cells.hi.y; ++y)
            for (int x = cells.lo.x; x <= cells.hi.x; ++x) {
                uint32_t b = Bucket(x, y, z);
                for (uint32_t i = starts_[b], end = starts_[b + 1]; i < end; ++i)
                    if (keep(entries_[i].box)) visit(entries_[i].id);
            }
}

template <class F>
bool SpatialGrid::QueryRay(glm::vec3 origin, glm::vec3 direction, const float& limit, F&& visit) const {
    const float longest = std::max({std::abs(direction.x), std::abs(direction.y), std::abs(direction.z)});
    if (!(longest > 0) || !(limit >= 0) || !std::isfinite(limit) || !std::isfinite(glm::dot(origin, origin)))
        return false;
    // Stretches of the ray one cell long along its main axis, each taken as the cells of the box
    // around it, a little enlarged so that a hit rounded onto a cell wall is still looked for there.
    const float stretch = cellSize_ / longest;
    const float reach = limit;
    if (reach / stretch > float(kMaxRayStretches)) return false;
    const glm::vec3 inverse = 1.0f / direction;  // infinite along an axis the ray does not move on
    const float slack = cellSize_ * 1e-3f;
    // Whether the ray meets the box (enlarged a little) before `limit`; the visitor tests the shape.
    auto meets = [&](const Bounds& box) {
        float enter = 0, exit = limit + slack;
        for (int axis = 0; axis < 3; ++axis) {
            if (direction[axis] == 0) {
                if (origin[axis] < box.min[axis] - slack || origin[axis] > box.max[axis] + slack)
                    return false;
                continue;
            }
            float t0 = (box.min[axis] - slack - origin[axis]) * inverse[axis];
            float t1 = (box.max[axis] + slack - origin[axis]) * inverse[axis];
            if (t0 > t1) std::swap(t0, t1);
            enter = std::max(enter, t0);
            exit = std::min(exit, t1);
        }
        return enter <= exit;
    };
    for (const Entry& e : large_)
        if (meets(e.box)) visit(e.id);
    if (entries_.empty()) return true;
    int along = -1, moving = 0;  // a ray along an axis walks that axis's cells one by one
    for (int axis = 0; axis < 3; ++axis)
        if (direction[axis] != 0) {
            along = axis;
            ++moving;
        }
    if (moving == 1) {
        const Bounds start{origin - slack, origin + slack};
        CellRange cells = CellsOf(start);
        const float o = origin[along];
        const bool up = direction[along] > 0;
        const int first = up ? cells.lo[along] : cells.hi[along];
        const int last = CellCoordinate(up ? o + reach + slack : o - reach - slack);
        const int a = (along + 1) % 3, b = (along + 2) % 3;
        const float oa = origin[a], ob = origin[b];
        // The same test as `meets`, for a ray that moves along one axis only.
        auto meetsAlong = [&](const Bounds& box) {
            if (oa < box.min[a] - slack || oa > box.max[a] + slack || ob < box.min[b] - slack ||
                ob > box.max[b] + slack)
                return false;
            return up ? box.max[along] + slack >= o && box.min[along] - slack - o <= limit
                      : box.min[along] - slack <= o && o - (box.max[along] + slack) <= limit;
        };
        for (int k = first; up ? k <= last : k >= last; k += up ? 1 : -1) {
            const float wall = up ? float(k) * cellSize_ - o : o - float(k + 1) * cellSize_;
            if (wall - slack > limit) break;
            glm::ivec3 c;
            c[along] = k;
            for (c[a] = cells.lo[a]; c[a] <= cells.hi[a]; ++c[a])
                for (c[b] = cells.lo[b]; c[b] <= cells.hi[b]; ++c[b]) {
                    uint32_t bucket = Bucket(c.x, c.y, c.z);
                    for (uint32_t i = starts_[bucket], end = starts_[bucket + 1]; i < end; ++i)
                        if (meetsAlong(entries_[i].box)) visit(entries_[i].id);
                }
        }
        return true;
    }
    CellRange previous;
    for (float t = 0; t <= limit; t += stretch) {
        const glm::vec3 a = origin + direction * t, b = origin + direction * std::min(t + stretch, reach);
        const Bounds box{glm::min(a, b) - slack, glm::max(a, b) + slack};
        const CellRange cells = CellsOf(box);
        for (int z = cells.lo.z; z <= cells.hi.z; ++z)
            for (int y = cells.lo.y; y <= cells.hi.y; ++y)
                for (int x = cells.lo.x; x <= cells.hi.x; ++x) {
                    if (x >= previous.lo.x && x <= previous.hi.x && y >= previous.lo.y &&
                        y <= previous.hi.y && z >= previous.lo.z && z <= previous.hi.z)
                        continue;  // walked with the stretch before
                    uint32_t bucket = Bucket(x, y, z);
                    for (uint32_t i = starts_[bucket], end = starts_[bucket + 1]; i < end; ++i)
                        if (meets(entries_[i].box)) visit(entries_[i].id);
                }
        previous = cells;
    }
    return true;
}

}  // namespace platform
