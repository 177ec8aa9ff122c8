#include "app/program_code.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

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

// Whether the object's code was patched when it was loaded (text relocations): its code pages are
// then its own copies, which the file cannot give back.
bool CodeWasPatched(const dl_phdr_info& info) {
  for (int i = 0; i < info.dlpi_phnum; ++i) {
    if (info.dlpi_phdr[i].p_type != PT_DYNAMIC) continue;
    const auto* d = reinterpret_cast<const ElfW(Dyn)*>(info.dlpi_addr + info.dlpi_phdr[i].p_vaddr);
    for (; d->d_tag != DT_NULL; ++d)
      if (d->d_tag == DT_TEXTREL || (d->d_tag == DT_FLAGS && (d->d_un.d_val & DF_TEXTREL))) return true;
  }
  return false;
}

}  // namespace

void ReleaseProgramCode() {
  if (Traced()) return;
  // The program first, then every library it has loaded. The kernel's own page of entry points
  // (vdso) is not a file's: it is left alone.
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        if ((info->dlpi_name && std::strstr(info->dlpi_name, "vdso")) || CodeWasPatched(*info)) return 0;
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
        return 0;
      },
      nullptr);
}

#else

void ReleaseProgramCode() {}

#endif
