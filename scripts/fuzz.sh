#!/usr/bin/env bash
# Fuzz campaigns with libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer.
#   scripts/fuzz.sh [target ...]     run each target (all by default) for
#                                    FUZZ_SECONDS seconds (default 60)
#   scripts/fuzz.sh --seeds          write the seed corpus, regression inputs
#                                    and the form dictionary anew with the
#                                    normal build
# Campaigns build in build-fuzz/ with clang (installed when missing) and work
# on a copy of fuzz/corpus/<target> in build-fuzz/work/; inputs that fail are
# left in build-fuzz/artifacts/<target>/. Keep each one as a regression input:
# copy it to fuzz/regressions/<target>/ once the fault is mended, and CTest
# replays it in every build from then on.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh

TARGETS=(bar_stream bmp imagelist form registry dates contacts_vcard)

if [ "${1:-}" = "--seeds" ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER_LAUNCHER=ccache >/dev/null
  cmake --build build --target fuzz_seeds
  QT_QPA_PLATFORM=offscreen build/fuzz/fuzz_seeds fuzz/corpus fuzz/regressions fuzz/dict
  exit 0
fi

if ! command -v clang++ >/dev/null 2>&1 || ! ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends clang libclang-rt-14-dev
fi

CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQX_FUZZ=ON -DQX_SANITIZE=ON -DQX_BUILD_TESTS=OFF -DQX_BUILD_BENCH=OFF \
  -DCMAKE_CXX_COMPILER_LAUNCHER=ccache >/dev/null

[ $# -gt 0 ] && TARGETS=("$@")
for t in "${TARGETS[@]}"; do
  cmake --build build-fuzz --target "fuzz_$t"
done

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
status=0
for t in "${TARGETS[@]}"; do
  work="build-fuzz/work/$t"
  artifacts="build-fuzz/artifacts/$t"
  mkdir -p "$work" "$artifacts"
  cp -n fuzz/corpus/"$t"/* "$work"/ 2>/dev/null || true
  extra=()
  [ -d "fuzz/regressions/$t" ] && extra+=("fuzz/regressions/$t")
  [ -f "fuzz/dict/$t.dict" ] && extra+=(-dict="fuzz/dict/$t.dict")
  echo "== $t for ${FUZZ_SECONDS:-60} s"
  # Limits of a finding: 64 KB inputs, 2 s each, 256 MB in one allocation.
  build-fuzz/fuzz/"fuzz_$t" "$work" "${extra[@]}" \
    -max_total_time="${FUZZ_SECONDS:-60}" -max_len=65536 -timeout=2 -malloc_limit_mb=256 -rss_limit_mb=2048 \
    -artifact_prefix="$artifacts/" -print_final_stats=1 || status=1
done
exit $status
