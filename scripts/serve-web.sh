#!/usr/bin/env bash
# Serves the browser build (build-web/site, made by scripts/build-web.sh) on 127.0.0.1 and prints its
# address; files are gzipped as a host would serve them. Ctrl+C ends it.
#   bash scripts/serve-web.sh [PORT]      (default 8029; 0 takes any free port)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
site=${ZAMPO_WEB_BUILD:-$here/build-web}/site
[[ -f "$site/index.html" ]] || { echo "serve-web: no site in $site: run bash scripts/build-web.sh first" >&2; exit 1; }
exec node "$here/scripts/web/serve.js" "$site" "${1:-8029}"
