#!/usr/bin/env bash
# Takes the README's picture of a topic page of the web edition with
# headless chromium: scripts/web-screenshot.sh [SITEDIR] [PAGE] [PNG]
set -euo pipefail
site=$(cd "${1:-build/html}" && pwd)
page=${2:-HELPCLIP/do-while-con-exit-y-loop.html}
png=${3:-docs/web-topic.png}
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
chromium --headless=new --no-sandbox --disable-gpu --hide-scrollbars \
  --user-data-dir="$profile" --window-size=1280,760 \
  --screenshot="$(realpath -m "$png")" "file://$site/$page" 2>/dev/null
ls -l "$png"
