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
# Inside the engine only the host puts the modules together.
check platform/core 'platform/(physics|ui|anim|audio|render|sdk|host)'
check platform/render 'platform/(physics|audio|sdk|host)'
for m in physics ui anim audio sdk; do check platform/$m 'platform/(render|host)'; done
check framework 'game|app'
check game 'app'
[ $bad -eq 0 ] && echo "layering: ok"
exit $bad
