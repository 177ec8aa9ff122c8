#include "app/program_code.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>

namespace {

bool Traced() {
  FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return false;
  char line[256];
  long tracer = 0;
  while (std::fgets(line, sizeof line, f))
    if (std::sscanf(line, "TracerPid: %ld", &tracer) == 1) break;
  std::fclose(f);
  return tracer != 0;
}

}  // namespace

void ReleaseProgramCode() {
  if (Traced()) return;
  // The first object dl_iterate_phdr reports is the program itself.
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
        for (int i = 0; i < info->dlpi_phnum; ++i) {
          const ElfW(Phdr)& segment = info->dlpi_phdr[i];
          if (segment.p_type != PT_LOAD || !(segment.p_flags & PF_X)) continue;
          // Whole pages of the code only: its first and last may share a page with data.
          const uintptr_t start = info->dlpi_addr + segment.p_vaddr;
          const uintptr_t first = (start + page - 1) / page * page;
          const uintptr_t end = (start + segment.p_memsz) / page * page;
          if (end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_DONTNEED);
        }
        return 1;
      },
      nullptr);
}

#else

void ReleaseProgramCode() {}

#endif
