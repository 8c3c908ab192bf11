// Memory for bulk data (stream buffers, node pools): a block of megabytes is a
// mapping of its own in huge pages, so that walking or filling it is not paced
// by page faults and address translation misses; smaller blocks come from the
// heap. The contents of a new block are unspecified.
#pragma once

#include <cstddef>

void* AllocateBulkMemory(size_t Bytes);
// Bytes must be the size the block was allocated with.
void FreeBulkMemory(void* P, size_t Bytes) noexcept;
