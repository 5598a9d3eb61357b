#!/usr/bin/env bash
# Compares two files of wordloom-bench --results-out: the same requests must have the same
# results, text and order. Prints the first few requests that differ; exit 0 when identical.
#   bench/wordloom-bench/compare-results.sh before.tsv after.tsv
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "usage: $0 BEFORE AFTER" >&2
  exit 2
fi
if cmp -s "$1" "$2"; then
  echo "identical: $(wc -l <"$1") requests"
  exit 0
fi
echo "the results differ (before < > after):"
diff "$1" "$2" | head -20
echo "$(diff "$1" "$2" | grep -c '^<' || true) of $(wc -l <"$1") requests differ"
exit 1
