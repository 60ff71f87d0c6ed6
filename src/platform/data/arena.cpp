/*
 * Hands out memory for rows from a list of chunks, addressed by chunk index and offset. Small
 * pieces are packed one after another into the current chunk, while large ones get their own.
 * Chunks below 2 MB come from malloc and the others from mmap, and each chunk remembers which, so
 * that its destructor releases it the right way.
 */
#include "arena.h"

#include "platform/core/errors.h"

#include <QString>
#include <atomic>
#include <limits>
#include <new>
#include <sys/mman.h>

namespace erp {

namespace {

std::atomic<std::size_t> mapped{0};

// A mapping of `size` bytes (a multiple of the huge page) aligned to the huge page size.
char* mapAligned(std::size_t size, std::size_t align)
{
    void* p = ::mmap(nullptr, size + align, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(p);
    // The extra `align` bytes guarantee an aligned start. With 2 MB for both sizes, a mapping at
    // 0x300000 is used from 0x400000 to 0x600000, and 1 MB is unmapped at either end.
    const std::uintptr_t aligned = (start + align - 1) & ~(align - 1);
    if (aligned > start)
        ::munmap(p, aligned - start);
    const std::uintptr_t end = start + size + align;
    if (end > aligned + size)
        ::munmap(reinterpret_cast<void*>(aligned + size), end - (aligned + size));
    ::madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);  // advice only
    mapped += size;
    return reinterpret_cast<char*>(aligned);
}

}  // namespace

std::size_t Arena::mappedBytes()
{
    return mapped.load();
}

Arena::Chunk::~Chunk()
{
    // A moved-from chunk has null data and owns nothing.
    if (!data)
        return;
    if (mapped) {
        ::munmap(data, size);
        // Qualified because the member flag `mapped` hides the process-wide counter.
        erp::mapped -= size;
    } else {
        std::free(data);
    }
}

Arena::Chunk& Arena::newChunk(std::size_t size)
{
    if (chunks_.size() >= std::numeric_limits<std::uint32_t>::max())
        throw Error(QStringLiteral("Result too large to hold"));
    char* p = nullptr;
    bool isMapped = false;
    if (size >= kHugeChunk) {
        // Rounded up to whole huge pages: 3 MB becomes 4 MB.
        size = (size + kHugeChunk - 1) / kHugeChunk * kHugeChunk;
        p = mapAligned(size, kHugeChunk);
        isMapped = true;
    } else {
        p = static_cast<char*>(std::malloc(size));
    }
    if (!p)
        throw std::bad_alloc();
    chunks_.emplace_back(p, size, isMapped);
    bytes_ += size;
    return chunks_.back();
}

Arena::Pos Arena::allocate(std::size_t bytes, std::size_t align)
{
    if (bytes > std::numeric_limits<std::uint32_t>::max())
        throw Error(QStringLiteral("Value too large to hold: %1 bytes").arg(bytes));
    if (bytes > kHugeChunk / 2) {
        // A big piece gets a chunk of its own; the current chunk goes on filling.
        newChunk(bytes);
        return {static_cast<std::uint32_t>(chunks_.size() - 1), 0};
    }
    std::size_t offset = (used_ + align - 1) & ~(align - 1);
    // hasCurrent_ is tested first: chunk 0 may not exist yet, or may belong to a big piece.
    if (!hasCurrent_ || offset + bytes > chunks_[current_].size) {
        const std::size_t size = std::max(nextSize_, bytes);
        nextSize_ = std::min(nextSize_ * 2, kHugeChunk);
        newChunk(size);
        current_ = chunks_.size() - 1;
        hasCurrent_ = true;
        offset = 0;
    }
    used_ = offset + bytes;
    return {static_cast<std::uint32_t>(current_), static_cast<std::uint32_t>(offset)};
}

}  // namespace erp
