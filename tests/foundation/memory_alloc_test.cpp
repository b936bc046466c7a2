#include "foundation/MemoryAlloc.h"

#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <sys/mman.h>

namespace {

TEST(MemoryAlloc, BlockSizesAndZeroFill) {
  TMemoryAlloc alloc;
  struct Case { int32_t size; std::size_t committed; };
  const Case cases[] = {{2000, 2000}, {2001, 3001}, {56362, 57362}, {1, 1}};
  for (const Case& c : cases) {
    auto* p = static_cast<unsigned char*>(alloc.AllocBlock(c.size));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(alloc.CommittedSize(p), c.committed);
    for (std::size_t i = 0; i < c.committed; ++i) ASSERT_EQ(p[i], 0) << i;
    std::memset(p, 0xAB, c.committed);  // the whole committed length is writable
  }
  EXPECT_EQ(alloc.HeldBlocks(), 4u);
}

TEST(MemoryAlloc, ReleaseOnlyItsOwnBlocksOnce) {
  TMemoryAlloc alloc;
  void* p = alloc.AllocBlock(4096);
  EXPECT_EQ(alloc.ReleaseBlock(p), nullptr);
  EXPECT_EQ(alloc.ReleaseBlock(p), p);  // second release: unchanged, nothing done
  auto heap = std::make_unique<int>(3);
  EXPECT_EQ(alloc.ReleaseBlock(heap.get()), heap.get());
  EXPECT_EQ(alloc.HeldBlocks(), 0u);
  // A refused request still takes its (empty) place in the list.
  EXPECT_EQ(alloc.AllocBlock(-5), nullptr);
  EXPECT_EQ(alloc.HeldBlocks(), 1u);
  EXPECT_EQ(alloc.ReleaseBlock(nullptr), nullptr);
}

// A released block serves the next request of its length, zero-filled again; it counts as
// held only while in use, and a block of another length is a new one.
TEST(MemoryAlloc, ReleasedBlocksServeAgainZeroFilled) {
  TMemoryAlloc alloc;
  auto* p = static_cast<unsigned char*>(alloc.AllocBlock(56362));
  ASSERT_NE(p, nullptr);
  std::memset(p, 0x5A, alloc.CommittedSize(p));
  EXPECT_EQ(alloc.ReleaseBlock(p), nullptr);
  EXPECT_EQ(alloc.HeldBlocks(), 0u);
  EXPECT_EQ(alloc.CommittedSize(p), 0u);
  EXPECT_EQ(alloc.ReleaseBlock(p), p) << "a kept block is not released twice";
  auto* other = static_cast<unsigned char*>(alloc.AllocBlock(3000));
  EXPECT_NE(other, p);
  auto* again = static_cast<unsigned char*>(alloc.AllocBlock(56362));
  ASSERT_EQ(again, p);
  EXPECT_EQ(alloc.CommittedSize(again), 57362u);
  for (std::size_t i = 0; i < 57362; ++i) ASSERT_EQ(again[i], 0) << i;
  EXPECT_EQ(alloc.HeldBlocks(), 2u);
}

// Blocks still held are returned to the system when the allocator goes.
TEST(MemoryAlloc, DestructorReleasesHeldBlocks) {
  void* p = nullptr;
  {
    TMemoryAlloc alloc;
    p = alloc.AllocBlock(1 << 20);
    ASSERT_NE(p, nullptr);
    alloc.AllocBlock(100);
  }
  // The pages are unmapped: the kernel reports the range as not mapped.
  unsigned char vec = 0;
  EXPECT_NE(mincore(p, 4096, &vec), 0);
}

}  // namespace
