#pragma once
// The shared block allocator for large working buffers (chart records, tables,
// text buffers): blocks are pages of the system, zero-filled, and the allocator
// remembers each one so that what is still held at exit is released. A few released
// blocks are kept for the next request of the same length (searches copy a chart record
// for every place or file: mapping and unmapping each copy cost more than the work).
#include <cstddef>
#include <cstdint>
#include <vector>

class TMemoryAlloc {
public:
  TMemoryAlloc() = default;
  ~TMemoryAlloc();
  TMemoryAlloc(const TMemoryAlloc&) = delete;
  TMemoryAlloc& operator=(const TMemoryAlloc&) = delete;

  // A zero-filled block of `size` bytes (size + 1000 above 2000 bytes, a margin for
  // the records that grow past their nominal size); nullptr when the system refuses,
  // which is remembered too.
  void* AllocBlock(int32_t size);
  // Releases a block of this allocator and answers nullptr; any other pointer (or
  // one released already) is answered unchanged and left alone.
  void* ReleaseBlock(void* p);

  // Bytes committed for a block of this allocator; 0 for any other pointer.
  std::size_t CommittedSize(const void* p) const;
  std::size_t HeldBlocks() const { return blocks.size(); }

private:
  struct Block {
    void* address;
    std::size_t size;
  };
  std::vector<Block> blocks;  // in allocation order
  std::vector<Block> spare;   // released, kept mapped for reuse
};

// The program's one allocator, made before first use and released at exit.
TMemoryAlloc& MemoryAlloc();
