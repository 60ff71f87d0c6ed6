#include "node_pool.h"

#include <array>
#include <new>

namespace erp::erpdb::sql {
namespace {

// Nodes are kept by size in 16-byte steps up to kLargest; larger ones go straight to the
// general allocator.
constexpr std::size_t kStep = 16;
constexpr std::size_t kLargest = 1024;
// A thread keeps at most this many free nodes of one size (a large statement's worth).
constexpr std::size_t kKeptPerSize = 8192;

// Set when this thread's pool is gone: nodes freed later in the thread's end (a statement held
// by a static cache, say) go straight back to the general allocator.
thread_local bool poolGone = false;

struct FreeNode {
    FreeNode* next;
};

struct FreeList {
    FreeNode* head = nullptr;
    std::size_t count = 0;
};

class ThreadPool {
public:
    ThreadPool() = default;
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;
    ~ThreadPool()
    {
        poolGone = true;
        for (FreeList& list : lists_)
            while (FreeNode* n = list.head) {
                list.head = n->next;
                ::operator delete(n);
            }
    }

    void* allocate(std::size_t size)
    {
        FreeList& list = lists_[slot(size)];
        if (FreeNode* n = list.head) {
            list.head = n->next;
            --list.count;
            return n;
        }
        return ::operator new(rounded(size));
    }

    void release(void* node, std::size_t size) noexcept
    {
        FreeList& list = lists_[slot(size)];
        if (list.count >= kKeptPerSize) {
            ::operator delete(node);
            return;
        }
        auto* n = static_cast<FreeNode*>(node);
        n->next = list.head;
        list.head = n;
        ++list.count;
    }

private:
    static std::size_t slot(std::size_t size) { return (size + kStep - 1) / kStep; }
    static std::size_t rounded(std::size_t size) { return slot(size) * kStep; }

    std::array<FreeList, kLargest / kStep + 1> lists_{};
};

ThreadPool& threadPool()
{
    thread_local ThreadPool pool;
    return pool;
}

}  // namespace

void* allocateNode(std::size_t size)
{
    if (size > kLargest || poolGone)
        return ::operator new(size);
    return threadPool().allocate(size);
}

void releaseNode(void* node, std::size_t size) noexcept
{
    if (!node)
        return;
    if (size > kLargest || poolGone) {
        ::operator delete(node);
        return;
    }
    threadPool().release(node, size);
}

}  // namespace erp::erpdb::sql
