// How the window has the C library's allocator use memory.
#ifndef QUORVEX_MEMORYUSE_H
#define QUORVEX_MEMORYUSE_H

#include <malloc.h>

// Has every block of 256 KiB and more mapped on its own and given back to the
// system when freed. By default glibc raises that threshold to the largest
// block freed so far: the copies of a million-item array (a frame's, a
// recount's, a time travel's moments) then come from the threads' heaps and
// stay resident once freed, some 4 MB of the window's peak at 2^20 items.
// Called once, before the toolkit starts.
inline void ReturnLargeBlocksWhenFreed()
{
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
}

#endif
