// The broad phase: a uniform grid hashed into a bucket table, rebuilt in place from a list of boxes.
// A query visits the items whose cells it touches (an item may come up more than once; callers keep
// a stamp). Items spanning too many cells sit in a short list every query visits.
#pragma once

#include <algorithm>
#include <cstdint>
#include <glm/glm.hpp>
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

    // Items are (id, cells); the vectors keep their capacity between builds.
    void Clear();
    void Add(uint32_t id, const CellRange& cells);
    void Build();

    template <class F>
    void Query(const CellRange& cells, F&& visit) const;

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
    };
    uint32_t Bucket(int x, int y, int z) const {
        uint32_t h = uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u ^ uint32_t(z) * 83492791u;
        return h & mask_;
    }

    float cellSize_ = 4;
    float inverseCell_ = 0.25f;
    uint32_t mask_ = 0;
    std::vector<Item> items_;
    std::vector<uint32_t> large_;
    std::vector<uint32_t> starts_;  // bucket b holds entries_[starts_[b], starts_[b + 1])
    std::vector<uint32_t> entries_;
};

template <class F>
void SpatialGrid::Query(const CellRange& cells, F&& visit) const {
    for (uint32_t id : large_)
        visit(id);
    if (entries_.empty()) return;
    if (CellCount(cells) > kMaxCellsPerItem) {
        // A huge query box: walking its cells would cost more than walking every item.
        for (const Item& item : items_)
            if (CellCount(item.cells) <= kMaxCellsPerItem) visit(item.id);
        return;
    }
    for (int z = cells.lo.z; z <= cells.hi.z; ++z)
        for (int y = cells.lo.y; y <= cells.hi.y; ++y)
            for (int x = cells.lo.x; x <= cells.hi.x; ++x) {
                uint32_t b = Bucket(x, y, z);
                for (uint32_t i = starts_[b], end = starts_[b + 1]; i < end; ++i)
                    visit(entries_[i]);
            }
}

}  // namespace platform
