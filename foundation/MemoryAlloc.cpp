#include "foundation/MemoryAlloc.h"

#include <sys/mman.h>

#include <mutex>

namespace {
std::size_t CommittedSizeFor(int32_t size) { return size <= 2000 ? std::size_t(size) : std::size_t(size) + 1000; }
// The list of blocks is shared by every thread that copies charts (the relocation search).
std::mutex& BlocksMutex() {
  static std::mutex mutex;
  return mutex;
}
}  // namespace

TMemoryAlloc::~TMemoryAlloc() {
  for (const Block& b : blocks)
    if (b.address) munmap(b.address, b.size);
}

void* TMemoryAlloc::AllocBlock(int32_t size) {
  void* p = nullptr;
  std::size_t length = 0;
  if (size > 0) {
    length = CommittedSizeFor(size);
    p = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) {
      p = nullptr;
      length = 0;
    }
  }
  const std::lock_guard lock(BlocksMutex());
  blocks.push_back({p, length});
  return p;
}

void* TMemoryAlloc::ReleaseBlock(void* p) {
  if (!p) return p;
  const std::lock_guard lock(BlocksMutex());
  for (auto it = blocks.begin(); it != blocks.end(); ++it) {
    if (it->address == p) {
      munmap(it->address, it->size);
      blocks.erase(it);
      return nullptr;
    }
  }
  return p;
}

std::size_t TMemoryAlloc::CommittedSize(const void* p) const {
  if (!p) return 0;
  const std::lock_guard lock(BlocksMutex());
  for (const Block& b : blocks)
    if (b.address == p) return b.size;
  return 0;
}

TMemoryAlloc& MemoryAlloc() {
  static TMemoryAlloc allocator;
  return allocator;
}
