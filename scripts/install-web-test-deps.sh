#!/usr/bin/env bash
# Installs what the browser test needs, only where it is missing: Debian's chromium (apt) and the npm
# package playwright-core (into build/web-test/node_modules). Playwright never downloads a browser
# here: the test drives /usr/bin/chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
PLAYWRIGHT_VERSION=1.66.1
if ! dpkg-query -W -f='${Status}' chromium 2>/dev/null | grep -q 'install ok installed'; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO=sudo
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends chromium
fi
installed="$(node -e "try{console.log(require('./build/web-test/node_modules/playwright-core/package.json').version)}catch(e){}" 2>/dev/null || true)"
if [ "$installed" != "$PLAYWRIGHT_VERSION" ]; then
  command -v npm >/dev/null || { echo "npm is missing (apt-get install npm)" >&2; exit 1; }
  mkdir -p build/web-test
  PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm install --no-save --no-audit --no-fund --loglevel=error \
    --prefix build/web-test "playwright-core@$PLAYWRIGHT_VERSION"
fi
