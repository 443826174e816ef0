#!/usr/bin/env bash
# Measures a clean build of the generated REST client at full size: writes a
# synthetic description of every operation of api/openapi/operations.tsv
# (14 area files, each operation with its path parameters, a JSON body for
# POST/PUT/PATCH, a record answer and Problem answers for 400/404/409), runs
# apigen and compiles every generated translation unit with $JOBS parallel
# compilers, with the flags the build gives generated code: MODE "release"
# (RelWithDebInfo: -O1 -g1) or "sanitize" (the Debug build with address and
# undefined-behaviour sanitizers). Prints the wall time, the CPU time and the
# slowest translation unit. It measures; it never fails a build.
#
#   bench/api_build_time.sh BUILD_DIR [JOBS] [SHARDS] [MODE]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:?usage: api_build_time.sh BUILD_DIR [JOBS] [SHARDS] [MODE]}"
jobs="${2:-2}"
apigen="$build/tools/apigen/apigen"
shards="${3:-$(sed -n 's/^VELMORA_APIGEN_SHARDS:STRING=//p' "$build/CMakeCache.txt")}"
mode="${4:-release}"
case "$mode" in
  release) mode_flags="-O1 -g1" ;;  # as api/CMakeLists.txt builds generated code
  sanitize) mode_flags="-g -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined" ;;
  *) echo "api_build_time.sh: MODE is release or sanitize" >&2; exit 2 ;;
esac
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/in" "$work/out/api/gen" "$work/obj"
cp "$root/api/openapi/foundation.yaml" "$work/in/"

grep -v -E '^(GetDataplane|GetHealthz|GetLivez|GetReadyz|GetStartupz|GetVersion)\b' "$root/api/openapi/operations.tsv" |
awk -F'\t' -v dir="$work/in" '
  { area = "area" (NR % 14); files[area] = 1; ops[area] = ops[area] $0 "\n" }
  END {
    for (a in files) {
      f = dir "/" a ".yaml"
      print "openapi: 3.0.3\ninfo: {title: " a ", version: \"1\"}\npaths:" > f
      n = split(ops[a], lines, "\n")
      delete seen
      for (i = 1; i <= n; i++) {
        if (lines[i] == "") continue
        split(lines[i], c, "\t"); name = c[1]; method = tolower(c[2]); path = c[3]
        paths[path] = paths[path] "    " method ":\n      operationId: " name "\n"
        p = path; params = ""
        while (match(p, /\{[^}]+\}/)) {
          params = params "        - {name: " substr(p, RSTART + 1, RLENGTH - 2) ", in: path, required: true, schema: {type: string}}\n"
          p = substr(p, RSTART + RLENGTH)
        }
        if (method == "get") params = params "        - $ref: \"foundation.yaml#/components/parameters/Limit\"\n        - $ref: \"foundation.yaml#/components/parameters/PageToken\"\n"
        if (params != "") paths[path] = paths[path] "      parameters:\n" params
        if (method == "post" || method == "put" || method == "patch") {
          paths[path] = paths[path] "      requestBody:\n        content:\n          application/json:\n            schema:\n              type: object\n              required: [name]\n              properties:\n                name: {type: string}\n                count: {type: integer, format: int64}\n                tags: {$ref: \"foundation.yaml#/components/schemas/Tags\"}\n                mode: {type: string, enum: [fast, safe]}\n"
        }
        paths[path] = paths[path] "      responses:\n        \"200\":\n          description: ok\n          content:\n            application/json:\n              schema:\n                type: object\n                required: [id, createdAt]\n                properties:\n                  id: {type: string}\n                  createdAt: {type: string, format: date-time}\n                  state: {type: string, enum: [pending, active, deleting]}\n                  labels: {type: array, items: {type: string}}\n                  owner: {$ref: \"foundation.yaml#/components/schemas/ResourceOwner\"}\n        \"400\": {$ref: \"foundation.yaml#/components/responses/BadRequest\"}\n        \"404\": {$ref: \"foundation.yaml#/components/responses/NotFound\"}\n        \"409\": {$ref: \"foundation.yaml#/components/responses/Conflict\"}\n"
        if (!(path in seen)) { seen[path] = 1; order[++k] = path }
      }
      for (j = 1; j <= k; j++) { print "  " order[j] ":"  > f; printf "%s", paths[order[j]] > f; delete paths[order[j]] }
      k = 0
    }
  }'

"$apigen" --out "$work/out/api/gen" --shards "${shards:-3}" "$work"/in/*.yaml
ops="$(grep -c '^      {' "$work/out/api/gen/operations.gen.cpp")"
tus="$(ls "$work"/out/api/gen/*.cpp | wc -l)"
flags="-std=c++23 $mode_flags -Wall -Wextra -I$root -I$work/out -c"
export flags work
start="$(date +%s.%N)"
# Each compiler's own wall and CPU seconds, one line per translation unit.
ls "$work"/out/api/gen/*.cpp | xargs -P "$jobs" -I{} sh -c '
  b="$(basename {})"; t0="$(date +%s.%N)"
  /usr/bin/env time -f "%U %S" -o "$work/obj/$b.cpu" c++ $flags {} -o "$work/obj/$b.o"
  echo "$b $t0 $(date +%s.%N)" > "$work/obj/$b.wall"'
end="$(date +%s.%N)"
cpu="$(cat "$work"/obj/*.cpu | awk '{ s += $1 + $2 } END { printf "%.0f", s }')"
slowest="$(cat "$work"/obj/*.wall | awk '{ d = $3 - $2; if (d > m) { m = d; n = $1 } } END { printf "%s %.1f s", n, m }')"
wall="$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.0f", b - a }')"
load="$(cut -d' ' -f1 /proc/loadavg 2>/dev/null || echo '?')"
echo "generated client: $ops operations, $tus translation units ($shards shard(s) per area, $mode: $mode_flags)"
echo "clean build: $wall s wall, $cpu s CPU with $jobs jobs; slowest unit $slowest; load average at the end $load"
