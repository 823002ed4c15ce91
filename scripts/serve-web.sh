#!/usr/bin/env bash
# Serves the web page built by scripts/build-web.sh at http://127.0.0.1:PORT/ (default
# 8000), as a plain static host would, for playing it in a browser on this machine.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
site="$root/build/web/site"
if [ ! -f "$site/index.html" ]; then
  echo "No page yet: run scripts/build-web.sh first" >&2
  exit 1
fi
exec node "$root/tests/web/static_server.mjs" "$site" "${1:-8000}"
