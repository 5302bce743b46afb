#include "casino/code_pages.h"

#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace casino {

// Markers placed by the link's order (casino/code_order.txt): the first function after the
// menu's own, which come first in the code, and the first of the read-only data.
extern "C" __attribute__((noinline)) void mirabet_menu_code_end() {
    asm volatile("");
}
extern "C" const char mirabet_read_only_data_start[1] = {1};

namespace {

constexpr int kMaxSegments = 16;

struct Span {
    uintptr_t start = 0;
    uintptr_t end = 0;
};

// A fault on a page of a file's mapping also maps the pages around it that the system already
// caches, a 64 KiB block, but never past the area the page lies in. The menu's code and the
// read-only data are made areas of their own (advice that changes nothing else of them), so
// that the pages mapped again at the menu are those it reads and their close neighbours, not
// blocks of the start-up's code and of the relocation and unwind tables. Advice only: where
// the system refuses it the area simply stays whole.
void keep_apart(Span span) {
    if (span.end > span.start) {
        madvise(reinterpret_cast<void*>(span.start), span.end - span.start, MADV_NOHUGEPAGE);
    }
}

int release_read_only_segments(dl_phdr_info* info, size_t, void*) {
    // The first object is the program itself.
    const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto down = [page](uintptr_t address) { return address & ~(page - 1); };
    const auto up = [page](uintptr_t address) { return (address + page - 1) & ~(page - 1); };
    const ElfW(Phdr)* const headers = info->dlpi_phdr;
    const int count = info->dlpi_phnum;
    const uintptr_t base = info->dlpi_addr;
    // Read whole before any page goes: the headers lie in the first segment.
    Span segments[kMaxSegments];
    int segmentCount = 0;
    uintptr_t unwindTables = 0;
    for (int i = 0; i < count; ++i) {
        const ElfW(Phdr)& header = headers[i];
        if (header.p_type == PT_GNU_EH_FRAME) unwindTables = base + header.p_vaddr;
        if (header.p_type != PT_LOAD || (header.p_flags & PF_W) != 0) continue;
        if (segmentCount == kMaxSegments) continue;
        segments[segmentCount++] = {down(base + header.p_vaddr),
                                    up(base + header.p_vaddr + header.p_memsz)};
    }
    const uintptr_t menuCodeEnd = up(reinterpret_cast<uintptr_t>(&mirabet_menu_code_end));
    const uintptr_t dataStart = down(reinterpret_cast<uintptr_t>(mirabet_read_only_data_start));
    for (int i = 0; i < segmentCount; ++i) {
        const Span segment = segments[i];
        if (menuCodeEnd > segment.start && menuCodeEnd <= segment.end) {
            keep_apart({segment.start, menuCodeEnd});
        }
        if (dataStart >= segment.start && dataStart < segment.end) {
            // The data up to the unwind tables, which follow it in the same segment.
            const bool tablesFollow = unwindTables > dataStart && unwindTables < segment.end;
            keep_apart({dataStart, tablesFollow ? down(unwindTables) : segment.end});
        }
    }
    for (int i = 0; i < segmentCount; ++i) {
        // Advice only: where the system refuses it the pages simply stay.
        madvise(reinterpret_cast<void*>(segments[i].start), segments[i].end - segments[i].start,
                MADV_DONTNEED);
    }
    return 1;
}

}  // namespace

void release_program_pages() {
    dl_iterate_phdr(release_read_only_segments, nullptr);
}

}  // namespace casino
