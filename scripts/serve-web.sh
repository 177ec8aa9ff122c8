#!/usr/bin/env bash
# Serves the browser build (build/web, made by scripts/build-web.sh) on 127.0.0.1 and prints its
# address. Usage: bash scripts/serve-web.sh [PORT]   (default 8080; 0 picks a free port)
# The headers: the right type for .wasm, no caching (a rebuilt page is seen at the next reload), and
# cross-origin isolation (COOP/COEP), which a build with threads would need and this one tolerates.
set -euo pipefail
cd "$(dirname "$0")/.."
PORT="${1:-8080}"
[ -f build/web/index.html ] || { echo "build/web/index.html is missing: run bash scripts/build-web.sh" >&2; exit 1; }
command -v python3 >/dev/null || { echo "python3 is missing" >&2; exit 1; }
exec python3 - "$PORT" <<'PY'
import http.server, socketserver, sys

class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream"}

    def __init__(self, *args, **kwargs):
        super().__init__(*args, directory="build/web", **kwargs)

    def end_headers(self):
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, fmt, *args):
        pass  # one line per file would drown the address

class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True

with Server(("127.0.0.1", int(sys.argv[1])), Handler) as httpd:
    print(f"serving the game at http://127.0.0.1:{httpd.server_address[1]}/ (Ctrl-C stops)", flush=True)
    try:
        httpd.serve_forever()
    except KeyboardInterrupt:
        pass
PY
