#!/usr/bin/env bash
# Installs what the browser test needs, only where it is missing: Debian's chromium (apt) and the npm
# package playwright-core at the version and checksum recorded in tests/web/package-lock.json (into
# build/web-test/node_modules, by `npm ci`). Playwright never downloads a browser here: the test
# drives /usr/bin/chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
# The version the lock file holds: a reinstall happens only when it changes.
PLAYWRIGHT_VERSION="$(node -e "console.log(require('./tests/web/package-lock.json').packages['node_modules/playwright-core'].version)")"
# npm comes with Debian's npm package (the node it runs on with nodejs, 18 on Debian 12, which the
# locked playwright-core version supports).
missing=()
dpkg-query -W -f='${Status}' chromium 2>/dev/null | grep -q 'install ok installed' || missing+=(chromium)
command -v npm >/dev/null || missing+=(npm)
if [ "${#missing[@]}" -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO=sudo
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
installed="$(node -e "try{console.log(require('./build/web-test/node_modules/playwright-core/package.json').version)}catch(e){}" 2>/dev/null || true)"
if [ "$installed" != "$PLAYWRIGHT_VERSION" ]; then
  mkdir -p build/web-test
  cp tests/web/package.json tests/web/package-lock.json build/web-test/
  PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error --prefix build/web-test
fi
