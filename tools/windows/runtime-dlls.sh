#!/usr/bin/env bash
# The MinGW-w64 runtime DLLs (posix threads flavour) that the executables and Qt need.
set -euo pipefail
gcc_dir=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
for dll in libstdc++-6.dll libgcc_s_seh-1.dll; do echo "$gcc_dir/$dll"; done
echo /usr/x86_64-w64-mingw32/lib/libwinpthread-1.dll
