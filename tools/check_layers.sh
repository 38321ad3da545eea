#!/usr/bin/env bash
# Fails when a source file includes a header from a layer above its own:
# platform sees only platform, framework sees platform and framework.
set -u
src=${1:-$(dirname "$0")/../src}
bad=0
check() { # folder, forbidden include prefixes (regex)
  local hits
  hits=$(grep -rnE "#include *[\"<]($2)/" "$src/$1" 2>/dev/null)
  if [ -n "$hits" ]; then echo "layering: $1 must not include $2:"; echo "$hits"; bad=1; fi
}
check platform 'framework|game|app'
check framework 'game|app'
check game 'app'
[ $bad -eq 0 ] && echo "layering: ok"
exit $bad
