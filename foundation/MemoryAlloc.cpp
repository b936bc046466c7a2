#include "foundation/MemoryAlloc.h"

#include <sys/mman.h>

#include <cstring>
#include <mutex>

namespace {
std::size_t CommittedSizeFor(int32_t size) { return size <= 2000 ? std::size_t(size) : std::size_t(size) + 1000; }
// Released blocks kept for reuse: enough for every worker of a search to copy a chart record
// or two at once; larger blocks go back to the system at once.
constexpr std::size_t kSpareBlocks = 64;
constexpr std::size_t kSpareLength = std::size_t(1) << 20;
// The list of blocks is shared by every thread that copies charts (the relocation search).
std::mutex& BlocksMutex() {
  static std::mutex mutex;
  return mutex;
}
}  // namespace

TMemoryAlloc::~TMemoryAlloc() {
  for (const Block& b : blocks)
    if (b.address) munmap(b.address, b.size);
  for (const Block& b : spare) munmap(b.address, b.size);
}

void* TMemoryAlloc::AllocBlock(int32_t size) {
  if (size > 0) {
    const std::size_t length = CommittedSizeFor(size);
    void* reused = nullptr;
    {
      const std::lock_guard lock(BlocksMutex());
      for (auto it = spare.begin(); it != spare.end(); ++it)
        if (it->size == length) {
          reused = it->address;
          blocks.push_back(*it);
          spare.erase(it);
          break;
        }
    }
    if (reused) {
      // Zero-filled as a fresh mapping is.
      std::memset(reused, 0, length);
      return reused;
    }
  }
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
      if (spare.size() < kSpareBlocks && it->size <= kSpareLength) spare.push_back(*it);
      else munmap(it->address, it->size);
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
