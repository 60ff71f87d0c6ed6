#pragma once
// Arena: memory for a query's fetched rows, handed out in growing chunks and freed all at once
// with the rows. Chunks double from 16 KB up to 2 MB; the 2 MB ones are aligned mapped and advised
// for huge pages, so that filling a large result costs a few page faults instead of thousands.
// Positions are (chunk, offset) pairs, 8 bytes, stable for the arena's lifetime.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

namespace erp {

class Arena {
public:
    struct Pos {
        std::uint32_t chunk = 0;
        std::uint32_t offset = 0;
    };

    Arena() = default;
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;
    Arena(Arena&&) noexcept = default;
    Arena& operator=(Arena&&) noexcept = default;

    // Uninitialised memory for `bytes` bytes aligned to `align` (a power of two, at most 64).
    Pos allocate(std::size_t bytes, std::size_t align);
    char* at(Pos pos) const { return chunks_[pos.chunk].data + pos.offset; }
    std::size_t memoryBytes() const { return bytes_; }
    // Bytes the arenas of the process hold in mappings of their own (outside malloc's view).
    static std::size_t mappedBytes();

private:
    struct Chunk {
        char* data = nullptr;
        std::size_t size = 0;
        bool mapped = false;  // from mmap, else from malloc

        Chunk() = default;
        Chunk(char* d, std::size_t s, bool m) : data(d), size(s), mapped(m) {}
        Chunk(Chunk&& other) noexcept
            : data(std::exchange(other.data, nullptr)), size(other.size), mapped(other.mapped)
        {
        }
        Chunk& operator=(Chunk&& other) noexcept
        {
            std::swap(data, other.data);
            std::swap(size, other.size);
            std::swap(mapped, other.mapped);
            return *this;
        }
        ~Chunk();
    };
    Chunk& newChunk(std::size_t size);

    static constexpr std::size_t kFirstChunk = 16 * 1024;
    static constexpr std::size_t kHugeChunk = 2 * 1024 * 1024;

    std::vector<Chunk> chunks_;
    std::size_t current_ = 0;  // the chunk being filled
    bool hasCurrent_ = false;
    std::size_t used_ = 0;     // bytes used in the current chunk
    std::size_t nextSize_ = kFirstChunk;
    std::size_t bytes_ = 0;
};

}  // namespace erp
