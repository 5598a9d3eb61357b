# Sourced by the scripted runs: starts orvala-store on 127.0.0.1 in the background and waits
# until it serves.
#   start_store NAME LOG ORVALA-STORE-ARGUMENTS...
# Sets store_pid (for the caller's clean-up) and exports ORVALA_STORE_URL; NAME prefixes the
# message when the store does not start.
start_store() {
  local name=$1 log=$2
  shift 2
  stdbuf -oL "$build/tools/orvala-store/orvala-store" --port 0 "$@" >"$log" 2>&1 &
  store_pid=$!
  local url=
  for _ in $(seq 100); do
    url=$(sed -n 's/^orvala-store: serving .* at \(http:[^ ]*\)$/\1/p' "$log")
    [ -n "$url" ] && break
    sleep 0.1
  done
  if [ -z "$url" ]; then
    echo "$name: the store did not start" >&2
    cat "$log" >&2
    exit 1
  fi
  export ORVALA_STORE_URL=$url
  echo "=== the store at $url"
}
