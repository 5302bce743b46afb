#include "casino/code_pages.h"

#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace {

int release_read_only_segments(dl_phdr_info* info, size_t, void*) {
    // The first object is the program itself.
    const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const ElfW(Phdr)* const headers = info->dlpi_phdr;
    const int count = info->dlpi_phnum;
    const uintptr_t base = info->dlpi_addr;
    // Read whole before any page goes: the headers lie in the first segment.
    uintptr_t starts[16];
    uintptr_t ends[16];
    int segments = 0;
    for (int i = 0; i < count && segments < 16; ++i) {
        const ElfW(Phdr)& header = headers[i];
        if (header.p_type != PT_LOAD || (header.p_flags & PF_W) != 0) continue;
        starts[segments] = (base + header.p_vaddr) & ~(page - 1);
        ends[segments] = (base + header.p_vaddr + header.p_memsz + page - 1) & ~(page - 1);
        ++segments;
    }
    for (int i = 0; i < segments; ++i) {
        // Advice only: where the system refuses it the pages simply stay.
        madvise(reinterpret_cast<void*>(starts[i]), ends[i] - starts[i], MADV_DONTNEED);
    }
    return 1;
}

}  // namespace

void release_program_pages() { dl_iterate_phdr(release_read_only_segments, nullptr); }
