#!/usr/bin/env python3
"""Puts files into a known page-cache state before a timed run; needs no privileges.

  page_cache.py cold FILE|DIR...      evict (POSIX_FADV_DONTNEED)
  page_cache.py warm FILE|DIR...      evict, then read once sequentially
  page_cache.py warm4k FILE|DIR...    evict, then read in 4 KiB preads after POSIX_FADV_RANDOM
  page_cache.py resident FILE|DIR...  print the share of each file's pages in memory

Folders stand for every regular file below them. Eviction drops clean pages only, and not those
another process keeps mapped: `resident` shows whether it worked.
"""
import ctypes
import ctypes.util
import mmap
import os
import sys

CHUNK = 1 << 20
PAGE = 4096


def files_of(operands):
    for operand in operands:
        if os.path.isdir(operand):
            for folder, _, names in sorted(os.walk(operand)):
                for name in sorted(names):
                    yield os.path.join(folder, name)
        else:
            yield operand


def evict(fd):
    os.fsync(fd)  # dirty pages cannot be dropped
    os.posix_fadvise(fd, 0, 0, os.POSIX_FADV_DONTNEED)


def read_sequentially(fd):
    while os.read(fd, CHUNK):
        pass


def read_pages(fd):
    # Asked for ahead (POSIX_FADV_WILLNEED reads small pages, as the random reads would) so that
    # the disk is not waited for one page at a time.
    os.posix_fadvise(fd, 0, 0, os.POSIX_FADV_RANDOM)
    offset = 0
    while True:
        if offset % CHUNK == 0:
            os.posix_fadvise(fd, offset, 8 * CHUNK, os.POSIX_FADV_WILLNEED)
        if not os.pread(fd, PAGE, offset):
            break
        offset += PAGE


def resident_share(fd):
    size = os.fstat(fd).st_size
    if size == 0:
        return 1.0
    libc = ctypes.CDLL(ctypes.util.find_library("c"), use_errno=True)
    libc.mmap.restype = ctypes.c_void_p
    libc.mmap.argtypes = [ctypes.c_void_p, ctypes.c_size_t, ctypes.c_int, ctypes.c_int,
                          ctypes.c_int, ctypes.c_long]
    libc.munmap.argtypes = [ctypes.c_void_p, ctypes.c_size_t]
    libc.mincore.argtypes = [ctypes.c_void_p, ctypes.c_size_t, ctypes.c_char_p]
    address = libc.mmap(None, size, mmap.PROT_READ, mmap.MAP_SHARED, fd, 0)
    if address in (None, ctypes.c_void_p(-1).value):
        raise OSError(ctypes.get_errno(), "mmap failed")
    try:
        pages = (size + PAGE - 1) // PAGE
        vector = ctypes.create_string_buffer(pages)
        if libc.mincore(ctypes.c_void_p(address), size, vector) != 0:
            raise OSError(ctypes.get_errno(), "mincore failed")
        return sum(byte & 1 for byte in vector.raw) / pages
    finally:
        libc.munmap(ctypes.c_void_p(address), size)


def main():
    if len(sys.argv) < 3 or sys.argv[1] not in ("cold", "warm", "warm4k", "resident"):
        sys.exit(__doc__)
    state = sys.argv[1]
    for path in files_of(sys.argv[2:]):
        fd = os.open(path, os.O_RDONLY)
        try:
            if state == "resident":
                print(f"{resident_share(fd):7.1%}  {path}")
                continue
            evict(fd)
            if state == "warm":
                read_sequentially(fd)
            elif state == "warm4k":
                read_pages(fd)
        finally:
            os.close(fd)


if __name__ == "__main__":
    main()
