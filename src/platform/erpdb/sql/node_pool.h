#pragma once
// Storage for syntax tree nodes. Every statement parsed makes and frees its nodes by the hundred,
// all of a few sizes: a thread keeps the nodes freed on it and hands them out again, so parsing
// a statement costs no trip to the general allocator once the first statements have been read.
// A node may be freed on another thread than the one that made it; it then serves that thread.

#include <cstddef>

namespace erp::erpdb::sql {

void* allocateNode(std::size_t size);
void releaseNode(void* node, std::size_t size) noexcept;

// Gives a node type its storage from the pool: struct Expr : PooledNode { ... }.
struct PooledNode {
    static void* operator new(std::size_t size) { return allocateNode(size); }
    static void operator delete(void* node, std::size_t size) noexcept { releaseNode(node, size); }
};

// The same storage for the lists inside a node (operands, arguments), which are as short-lived.
template <class T>
struct NodeAllocator {
    using value_type = T;
    NodeAllocator() = default;
    template <class U>
    NodeAllocator(const NodeAllocator<U>&) noexcept
    {
    }
    T* allocate(std::size_t n) { return static_cast<T*>(allocateNode(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { releaseNode(p, n * sizeof(T)); }
    friend bool operator==(const NodeAllocator&, const NodeAllocator&) { return true; }
};

}  // namespace erp::erpdb::sql
