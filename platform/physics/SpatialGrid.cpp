#include "platform/physics/SpatialGrid.h"

#include <algorithm>
#include <cmath>

namespace platform {
void SpatialGrid::SetCellSize(float size) {
    cellSize_ = size > 1e-3f ? size : 1e-3f;
    inverseCell_ = 1.0f / cellSize_;
}

int64_t SpatialGrid::CellCount(const CellRange& r) {
    return (int64_t(r.hi.x) - r.lo.x + 1) * (int64_t(r.hi.y) - r.lo.y + 1) * (int64_t(r.hi.z) - r.lo.z + 1);
}

void SpatialGrid::Clear() {
    items_.clear();
    large_.clear();
    entries_.clear();
}

void SpatialGrid::Add(uint32_t id, const CellRange& cells, const Bounds& box) {
    if (CellCount(cells) > kMaxCellsPerItem)
        large_.push_back({box, id});
    else
        items_.push_back({id, cells, box});
}

void SpatialGrid::Build() {
    size_t refs = 0;
    for (const Item& item : items_)
        refs += size_t(CellCount(item.cells));
    // About two buckets per reference keeps unrelated cells apart. The table follows the count down as
    // well as up (its memory stays), so a grid that was crowded once does not clear a big table at
    // every build after.
    size_t buckets = 16;
    while (buckets < refs * 2)
        buckets *= 2;
    starts_.resize(buckets + 1);
    mask_ = uint32_t(buckets - 1);
    std::fill(starts_.begin(), starts_.end(), 0u);

    auto eachBucket = [this](const Item& item, auto&& f) {
        for (int z = item.cells.lo.z; z <= item.cells.hi.z; ++z)
            for (int y = item.cells.lo.y; y <= item.cells.hi.y; ++y)
                for (int x = item.cells.lo.x; x <= item.cells.hi.x; ++x)
                    f(Bucket(x, y, z));
    };
    // Counting sort by bucket: counts, then start offsets, then fill from the back.
    for (const Item& item : items_)
        eachBucket(item, [this](uint32_t b) { ++starts_[b + 1]; });
    for (size_t b = 1; b < starts_.size(); ++b)
        starts_[b] += starts_[b - 1];
    entries_.resize(refs);
    for (const Item& item : items_)
        eachBucket(item, [this, &item](uint32_t b) { entries_[--starts_[b + 1]] = {item.box, item.id}; });
    // Filling walked each bucket's end back to its start, one slot up: shift down.
    for (size_t b = 0; b + 1 < starts_.size(); ++b)
        starts_[b] = starts_[b + 1];
    starts_.back() = uint32_t(refs);
}

}  // namespace platform
